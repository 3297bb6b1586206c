#pragma once
// The open paths that one command run works through: plain host art handles, owned by
// nobody. A disposed path's entry is set to null rather than removed, so that indices
// stay fixed while a loop walks the lists.
#include "platform/core/Art.h"

#include <vector>

extern std::vector<AIArtHandle> selectedOpenPaths;
extern std::vector<AIArtHandle> unselectedOpenPaths;

// Sets the first entry equal to path to null in each of the two lists; a list without
// such an entry is left as it is.
void forgetDisposedPath(AIArtHandle path);

// Whoever fills, reorders or empties the lists says so here (forgetDisposedPath keeps a
// lookup of where each path stands).
void candidateListsChanged();
