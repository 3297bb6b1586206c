/*
 * Text-field behaviour on top of Widget; each setter acts only when is(kOSControlTextField) holds
 * and otherwise does nothing.
 */
#include "platform/core/TextField.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

TextField::TextField(const Point& loc, const std::string& text, double width)
    : Widget(kOSControlTextField, loc, text, width) {}

void TextField::setAlignment(TextAlignment alignment) {
    if (!is(kOSControlTextField))
        return;
    // Kept on impl_ before a control exists; the host is told only once it does.
    impl_->alignment = alignment;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlAlignment(impl_->control, alignment);
}

void TextField::setChangingCallback(const Callback& binding) {
    if (is(kOSControlTextField))
        impl_->changing.reset(binding.clone());
}

void TextField::setCommitCallback(const Callback& binding) {
    if (is(kOSControlTextField))
        impl_->commit.reset(binding.clone());
}

std::string TextField::lastTypedText() const {
    if (!is(kOSControlTextField) || !impl_->control)
        return {};
    // With an empty fallback, any host error reads as no text.
    return detail::readHostText(suite<OSWindowSuite>().GetLastTypedText, impl_->control, {});
}

} // namespace hdi::core
