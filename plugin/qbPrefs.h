#pragma once
// The product's preferences: the four live join parameters and the two stored flags of
// gGlobals, kept in the preferences file beside the maker's update-check settings.
#include "base/qbBasePrefs.h"

namespace qb {

class qbPrefs : public qbBasePrefs {
  public:
    // The six handles unbound; readPrefs binds them.
    qbPrefs() = default;
    ~qbPrefs() override;

    void initDefaults() override;
    void loadPrefs() override;
    void preShutdown() override;
    // The base's keys, then the six product keys (created with their defaults when
    // missing) into gGlobals. With no document the numbers read 0 and the flags false.
    void readPrefs() override;
    // gGlobals into the six handles, then the base's values, then the file; false when
    // nothing was written.
    bool writePrefs() override;

    hdi::core::NumberPref distancePref;      // "pDist", joinDistance
    hdi::core::NumberPref anglePref;         // "pAngle", joinAngle
    hdi::core::NumberPref smoothPref;        // "pSmooth", smoothAngle
    hdi::core::NumberPref straightPref;      // "pStraight", straightTolerance
    hdi::core::BoolPref averagePointsPref;   // "avgPts", averagePoints
    hdi::core::BoolPref averageControlsPref; // "avgCtls", averageControls
};

} // namespace qb

// The one preferences object, from the plug-in object's constructor to its shutdown
// callback; null outside that span and while the plug-in is switched off.
extern qb::qbBasePrefs* prefsInstance;
