#pragma once
#include "base/qbBaseGlobals.h"

// The product's process-wide globals: the live join parameters.
class qbGlobals : public qbBaseGlobals {
  public:
    qbGlobals() = default;
    qbGlobals(const qbGlobals&) = default;
    ~qbGlobals() override = default;

    // Copies the base part member by member, then every member of this class.
    void assign(const qbGlobals& other);

    double joinDistance = 0.5;         // points
    double joinAngle = 15.0;           // degrees from the tangent
    double smoothAngle = 30.0;         // degrees
    double straightTolerance = 0.0001; // degrees
    bool averagePoints = true;         // stored only ("avgPts")
    bool averageControls = true;       // stored only ("avgCtls")
};

extern qbGlobals gGlobals;
