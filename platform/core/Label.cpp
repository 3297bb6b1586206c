/*
 * Builds label widgets: text labels, or picture labels whose frame height, picture flag and
 * rollover images are kept in the widget's implementation. It also sets their alignment, weight
 * and click callback.
 */
#include "platform/core/Label.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

Label::Label(const Point& loc, const std::string& text, double width)
    : Widget(kOSControlLabel, loc, text, width) {}

Label::Label(const Rect& frame, const ImageWithRolloverIDs& images)
    : Widget(kOSControlLabel, frame.origin, "", frame.size.width) {
    impl_->height = frame.size.height;
    impl_->picture = true;
    impl_->images = images;
}

void Label::setAlignment(TextAlignment alignment) {
    // The setting is stored in impl_ whether or not a host control exists yet, and is sent to the
    // host only when one does. Widgets that are not labels ignore it.
    if (!is(kOSControlLabel))
        return;
    impl_->alignment = alignment;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlAlignment(impl_->control, alignment);
}

void Label::setBold(bool bold) {
    if (!is(kOSControlLabel))
        return;
    impl_->bold = bold;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlBold(impl_->control, bold);
}

void Label::setClickCallback(const Callback& binding) {
    if (is(kOSControlLabel))
        impl_->click.reset(binding.clone());
}

} // namespace hdi::core
