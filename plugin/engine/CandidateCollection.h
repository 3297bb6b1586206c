#pragma once
// Finding the open paths of the current document that a command may join.
#include "platform/core/Art.h"

#include <vector>

// Empties selectedOpenPaths and unselectedOpenPaths and refills them with the open paths
// (two seg points or more) of the current document that lie in visible, unlocked layers
// and under visible, unlocked groups, selected ones in the first list. Each list runs in
// the reverse of the walk's order: the path met last comes first. Leaves both lists empty
// when no document is open or it has no layer.
void gatherCandidatePaths();

// Appends to the two lists the open paths under the group, at any depth, in the host's
// order, entering each visible, unlocked group where it stands. Compound paths and other
// art are passed over without looking inside. A path's own locked and hidden attributes
// do not count. Does nothing for art without children.
void scanArtForPaths(const hdi::core::Art& group, std::vector<AIArtHandle>& selected,
                     std::vector<AIArtHandle>& unselected);
