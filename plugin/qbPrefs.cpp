/*
 * Reads the six product preferences into gGlobals and writes them back from it, each after or
 * before the base class's own step, with the defaults below for keys the file lacks.
 */
#include "plugin/qbPrefs.h"

#include "plugin/qbGlobals.h"

qb::qbBasePrefs* prefsInstance = nullptr;

namespace qb {

namespace {
// These defaults apply only to keys missing from the file; they differ from gGlobals' construction
// values (0.5 points, 15 degrees, averageControls true), which hold until readPrefs runs.
constexpr double kDefaultDistance = 0.05;   // points
constexpr double kDefaultAngle = 120.0;     // degrees from the tangent
constexpr double kDefaultSmooth = 30.0;     // degrees
constexpr double kDefaultStraight = 0.0001; // degrees
constexpr bool kDefaultAveragePoints = true;
constexpr bool kDefaultAverageControls = false;
} // namespace

qbPrefs::~qbPrefs() = default;

// Nothing product-specific here; the six keys get their defaults when readPrefs creates them.
void qbPrefs::initDefaults() {
    qbBasePrefs::initDefaults();
}

void qbPrefs::loadPrefs() {
    qbBasePrefs::loadPrefs();
}

void qbPrefs::preShutdown() {
    qbBasePrefs::preShutdown();
}

void qbPrefs::readPrefs() {
    qbBasePrefs::readPrefs();
    // A missing key is created as a double; a stored integer still reads as a number.
    preferences.getOrCreateDoublePref("pDist", kDefaultDistance, distancePref);
    preferences.getOrCreateDoublePref("pAngle", kDefaultAngle, anglePref);
    preferences.getOrCreateDoublePref("pSmooth", kDefaultSmooth, smoothPref);
    preferences.getOrCreateDoublePref("pStraight", kDefaultStraight, straightPref);
    preferences.getOrCreateBoolPref("avgPts", kDefaultAveragePoints, averagePointsPref);
    preferences.getOrCreateBoolPref("avgCtls", kDefaultAverageControls, averageControlsPref);

    // The handles are read after binding, so a value stored in the file wins over the default.
    gGlobals.joinDistance = distancePref.doubleValue();
    gGlobals.joinAngle = anglePref.doubleValue();
    gGlobals.smoothAngle = smoothPref.doubleValue();
    gGlobals.straightTolerance = straightPref.doubleValue();
    gGlobals.averagePoints = averagePointsPref.value();
    gGlobals.averageControls = averageControlsPref.value();
}

bool qbPrefs::writePrefs() {
    distancePref.setDoubleValue(gGlobals.joinDistance);
    anglePref.setDoubleValue(gGlobals.joinAngle);
    smoothPref.setDoubleValue(gGlobals.smoothAngle);
    straightPref.setDoubleValue(gGlobals.straightTolerance);
    averagePointsPref.setValue(gGlobals.averagePoints);
    averageControlsPref.setValue(gGlobals.averageControls);
    // The product values are put into the handles first so that the base's write includes them.
    return qbBasePrefs::writePrefs();
}

} // namespace qb
