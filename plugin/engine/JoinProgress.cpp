/*
 * Passes the join loops' progress, text and cancel test to the host's user suite, and does nothing
 * when that suite is absent; JoinLoopScope's destructor closes the display and empties both
 * candidate lists.
 */
#include "plugin/engine/JoinProgress.h"

#include "base/UserSuite.h"
#include "platform/core/HostString.h"
#include "plugin/engine/CandidateLists.h"

#include <cstdint>
#include <exception>

bool userCancelled() {
    return userSuite && userSuite->Cancel();
}

void showProgress(size_t current, size_t maximum) {
    if (userSuite)
        userSuite->UpdateProgress(static_cast<int32_t>(current), static_cast<int32_t>(maximum));
}

void setProgressText(const char* text) {
    if (!userSuite)
        return;
    try {
        // The conversion may throw; the handler below keeps a text the host cannot take from
        // ending the loop.
        const hdi::core::HostUnicodeString hostText(hdi::core::utf8ToHostUnicodeString(text));
        userSuite->SetProgressText(hostText.get());
    } catch (const std::exception&) {
        // Without its text the display still shows the progress; the join is what matters.
    }
}

void closeProgress() {
    if (userSuite)
        userSuite->CloseProgress();
}

JoinLoopScope::~JoinLoopScope() {
    closeProgress();
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();
}
