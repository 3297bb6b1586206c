#pragma once
// The open paths that one command run works through: plain host art handles, owned by
// nobody. A disposed path's entry is set to null rather than removed, so that indices
// stay fixed while a loop walks the lists.
#include "platform/core/Art.h"

#include <vector>

extern std::vector<AIArtHandle> selectedOpenPaths;
extern std::vector<AIArtHandle> unselectedOpenPaths;

// Sets the first entry equal to path to null in each of the two lists; a list without
// such an entry is left as it is. Searches the lists: a loop that knows the entry nulls
// it itself.
void forgetDisposedPath(AIArtHandle path);

// Whether no path stands more than once in the two lists together, null entries aside;
// only then is a path's entry in its list the first and only one.
bool eachPathListedOnce();
