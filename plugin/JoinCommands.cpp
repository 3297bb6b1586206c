// The two commands and the four ways to reach them: the menu items and the panel's
// buttons (click or double click).
#include "plugin/Plugin.h"

#include "plugin/engine/JoinLoops.h"
#include "plugin/qbGlobals.h"
#include "plugin/qbPrefs.h"

namespace panel {

void Plugin::onJoinMenu() {
    doJoinCommand();
}

void Plugin::onAssimilateMenu() {
    doAssimilateCommand();
}

// A click leaves the focus on the panel; the user's next keys belong to the document.
void Plugin::onJoinButton() {
    doJoinCommand();
    joinButton.focusHostWindow();
}

void Plugin::onAssimilateButton() {
    doAssimilateCommand();
    assimilateButton.focusHostWindow();
}

// What both commands do before they run their loop: the once-per-run update-check step,
// the fields into the live values, and the preferences written with them.
void Plugin::prepareCommand() {
    if (prefsInstance && !prefsInstance->checkedThisSession) {
        prefsInstance->checkedThisSession = true;
        // Only sends the request; the answer comes later, and the command goes on at once.
        if (prefsInstance->autoCheckEnabled && prefsInstance->checkDue)
            prefsInstance->checkForUpdate(false);
    }
    readParameterFields();
    if (prefsInstance)
        prefsInstance->writePrefs();
}

void Plugin::doJoinCommand() {
    prepareCommand();
    joinSelectedPaths(gGlobals.joinDistance, gGlobals.joinAngle, gGlobals.smoothAngle,
                      gGlobals.straightTolerance);
}

void Plugin::doAssimilateCommand() {
    prepareCommand();
    assimilatePaths(gGlobals.joinDistance, gGlobals.joinAngle, gGlobals.smoothAngle,
                    gGlobals.straightTolerance);
}

} // namespace panel
