#pragma once
// A push button. Its click and double-click callbacks are the framework's own copies of
// the bindings handed to it; the system reports a double click after the click of its
// first press, so a double click runs both.
#include "platform/core/Callback.h"
#include "platform/core/Widget.h"

namespace hdi::core {

// A button's role in a dialog; the framework's codes.
enum ButtonType : int32_t {
    kCancelButtonType = 10,  // pressed by Escape
    kDefaultButtonType = 20, // pressed by Enter
    kNormalButtonType = 30,
};

class Button : public Widget {
  public:
    // An empty button.
    Button() = default;
    // A button with the title at loc, width wide, of the normal type.
    Button(const Point& loc, const std::string& title, double width);

    void setType(ButtonType type);
    // Each keeps a clone of the binding and deletes the one it held before.
    void setClickCallback(const Callback& binding);
    void setDoubleClickCallback(const Callback& binding);
};

} // namespace hdi::core
