#pragma once
// A modal dialog: built hidden with its widgets, then run by showModal, which returns
// once a callback of the dialog has called dismiss (or the user closed the dialog with
// its close box). ModalDialog is a reference-counted handle: an empty one (built with no
// arguments, refused by the host, or released) ignores every operation.
//
// The dialog layer's keys: Enter presses the button of the default role, Escape the one
// of the cancel role (see Button::setType); without a cancel button Escape closes the
// dialog like its close box. Every field, button and check box joins the dialog's tab
// order in the order in which it is added.
#include "platform/core/Geometry2D.h"
#include "platform/core/Window.h"

#include <string>

namespace hdi::core {

class Widget;

class ModalDialog : public Window {
  public:
    ModalDialog() = default;
    // A hidden dialog with the title (also its identifier) and the size, not resizable.
    // Empty when the host refuses.
    ModalDialog(const std::string& title, const Size& size);

    void assign(const ModalDialog& other) { impl_ = other.impl_; }
    // Adds the widget at its place for as long as the dialog lives; false when refused
    // (see Window::addWidgetToWindow).
    bool addWidget(const Widget& widget);
    // Shows the dialog and runs the host's modal loop until dismiss; then the dialog is
    // hidden. False, at once, for an empty dialog or one whose loop runs already.
    bool showModal();
    // Ends the modal run once the running callback returns. Nothing when it does not run.
    void dismiss();
    bool isShowing() const;
    // Changes the dialog's size; the widgets keep their places.
    void setSize(const Size& size);
    // Destroys the platform dialog; every handle of it is empty afterwards, and its
    // widgets have no host control any more. Must happen before the framework's
    // user-interface layer goes (the plug-in's pre-shutdown at the latest).
    void releasePlatformDialog();
};

} // namespace hdi::core
