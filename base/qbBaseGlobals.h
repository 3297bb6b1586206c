#pragma once
#include <string>

// The maker's base of the process-wide globals object: launch tracking and the switch
// that keeps the plug-in off on a host it was told not to run on.
class qbBaseGlobals {
  public:
    qbBaseGlobals() = default;
    qbBaseGlobals(const qbBaseGlobals&) = default;
    virtual ~qbBaseGlobals() = default;

    // Copies every member of the base.
    void assign(const qbBaseGlobals& other);

    // Once per run of the host, from the plug-in object's constructor: warns once when the
    // host's major version is not the one the plug-in was built for, and reads whether
    // the plug-in stays switched off on such a host.
    void trackLaunch(const std::string& pluginName);

    // Whether the plug-in works during this run of the host; false until trackLaunch.
    bool pluginEnabled = false;
};

// The host major version the plug-in was built for.
inline constexpr int kBuiltForHostVersion = 16;
