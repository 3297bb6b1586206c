#pragma once
// What a widget handle shares: the widget's settings, kept here until the widget is
// added to a window and then mirrored to its host control, and the framework's copies of
// its callbacks.
#include "platform/core/Callback.h"
#include "platform/core/Geometry2D.h"
#include "platform/sdk/OSWindow.h"

#include <memory>
#include <string>

namespace hdi::core::detail {

struct WindowImpl;

struct WidgetImpl {
    int32_t kind =
        kOSControlLabel; // kOSControlButton, kOSControlLabel, kOSControlTextField or kOSControlCheckbox
    Point location;
    double width = 0;
    std::string text;
    bool enabled = true;
    bool visible = true;
    int32_t alignment = kOSAlignLeft;
    int32_t role = kOSButtonNormal;
    double height = 0; // 0: the kind's default
    bool bold = false;
    std::string toolTip;
    int32_t checkState = kOSCheckOff;
    // A picture label: shows these pictures at the size of its frame instead of text.
    bool picture = false;
    ImageWithRolloverIDs images;

    // Null until the widget is in a window, and again once the window is released.
    OSControlRef control = nullptr;
    std::weak_ptr<WindowImpl> window;

    // Shared so that a callback that replaces its own binding is not deleted while it runs.
    std::shared_ptr<Callback> click, doubleClick, changing, commit;
    bool inChanging = false;

    // Runs the callback bound to the event; a text change that arrives while the
    // changing callback runs is not handed to it again.
    void handle(int32_t event);
};

} // namespace hdi::core::detail
