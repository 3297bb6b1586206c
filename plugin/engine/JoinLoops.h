#pragma once
// The two commands' loops over the candidate paths of the current document.

// "Assimilate" passes over a partner, without trying it, when the selected path's curve
// count (as it was before its first pass) and the partner's add up to more than this
// (inclusive limit).
inline constexpr int kMaxAssimilatedCurves = 32000;

// "Brasmolinde": joins the selected open paths with each other. Each path in turn, the
// one the walk met last first, absorbs every other selected open path that it can be
// joined with (distance in points, angles in degrees), is selected again and is closed
// when its own ends meet. With fewer than two selected open paths nothing changes;
// otherwise all art is deselected first. Shows the host's progress display and stops
// before the next path when the user cancels; joins made stay made.
void joinSelectedPaths(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance);

// "Assimilate": joins unselected open paths onto each selected open path, which is then
// selected again and closed when its own ends meet. Deselects nothing. Shows the host's
// progress display (also when there is nothing to do) with one update for each partner
// examined, and stops at once when the user cancels; joins made stay made. A pass examines
// only the unselected paths with an end within joinDistance of one of the selected path's
// ends, in list order: no other could be joined onto it.
void assimilatePaths(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance);
