/*
 * Stores a button's role and callbacks in the widget's shared state. The role is passed on to the
 * host's window suite only when a control already exists.
 */
#include "platform/core/Button.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

Button::Button(const Point& loc, const std::string& title, double width)
    : Widget(kOSControlButton, loc, title, width) {}

void Button::setType(ButtonType type) {
    // Each setter returns at once unless is(kOSControlButton) holds.
    if (!is(kOSControlButton))
        return;
    impl_->role = type;
    if (impl_->control)
        suite<OSWindowSuite>().SetButtonRole(impl_->control, type);
}

void Button::setClickCallback(const Callback& binding) {
    if (is(kOSControlButton))
        impl_->click.reset(binding.clone());
}

void Button::setDoubleClickCallback(const Callback& binding) {
    if (is(kOSControlButton))
        impl_->doubleClick.reset(binding.clone());
}

} // namespace hdi::core
