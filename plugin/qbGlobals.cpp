/*
 * Holds the one process-wide set of join parameters and copies them together with the base part.
 */
#include "plugin/qbGlobals.h"

qbGlobals gGlobals;

void qbGlobals::assign(const qbGlobals& other) {
    qbBaseGlobals::assign(other);
    joinDistance = other.joinDistance;
    joinAngle = other.joinAngle;
    smoothAngle = other.smoothAngle;
    straightTolerance = other.straightTolerance;
    averagePoints = other.averagePoints;
    averageControls = other.averageControls;
}
