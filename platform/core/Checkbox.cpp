/*
 * Keeps a check box's state in the widget's shared state and mirrors it to the host control when
 * one exists. known() reduces any state code to on, mixed or off.
 */
#include "platform/core/Checkbox.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

namespace {
// For example, 5 or -2 becomes kOSCheckOff.
int32_t known(int32_t state) {
    return state == kOSCheckOn || state == kOSCheckMixed ? state : kOSCheckOff;
}
} // namespace

Checkbox::Checkbox(const Point& loc, const std::string& text, double width, int32_t state)
    : Widget(kOSControlCheckbox, loc, text, width) {
    impl_->checkState = known(state);
}

int32_t Checkbox::state() const {
    if (!is(kOSControlCheckbox))
        return kOSCheckOff;
    if (!impl_->control)
        return impl_->checkState;
    int32_t state = impl_->checkState;
    // state starts as the stored value, so a call that writes nothing returns the last state set.
    suite<OSWindowSuite>().GetCheckState(impl_->control, &state);
    return state;
}

void Checkbox::setState(int32_t state) {
    if (!is(kOSControlCheckbox))
        return;
    impl_->checkState = known(state);
    if (impl_->control)
        suite<OSWindowSuite>().SetCheckState(impl_->control, impl_->checkState);
}

void Checkbox::setClickCallback(const Callback& binding) {
    if (is(kOSControlCheckbox))
        impl_->click.reset(binding.clone());
}

} // namespace hdi::core
