#pragma once
// The plug-in's alert texts that tests of several areas expect, each written once.
#include <string>
#include <string_view>

namespace testhost {

inline constexpr const char* kWelcomeAlert =
    "Welcome to Brasmolinde! \n\nPlugin successfully installed. Click "
    "the title image in the plugin's About Box to visit the web site "
    "for support.";
inline constexpr const char* kAngleAlert = "The angle setting cannot be more than 180";
inline constexpr const char* kSmoothAlert = "The smoothing setting cannot be more than 180";
inline constexpr const char* kStraightAlert =
    "The Merge Straight setting cannot be less than 0 or more than 1";
inline constexpr const char* kCreateFolderFailedAlert =
    "There was an error creating the preferences directory. Please report this as a bug.";
inline constexpr const char* kVerifyFolderFailedAlert =
    "There was an error verifying the preferences location. Please report this as a bug.";

// A session script's step that takes up the alert: expect alert "TEXT", its line breaks
// and quotes written as the script's escapes.
inline std::string expectAlertStep(std::string_view text) {
    std::string step = "expect alert \"";
    for (char c : text)
        step += c == '\n'               ? std::string("\\n")
                : c == '"' || c == '\\' ? std::string("\\") + c
                                        : std::string(1, c);
    return step + "\"\n";
}

} // namespace testhost
