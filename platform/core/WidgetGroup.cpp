/*
 * Keeps handles of non-empty widgets in a shared list created on the first add, and passes
 * setEnabled on to each one.
 */
#include "platform/core/WidgetGroup.h"

namespace hdi::core {

void WidgetGroup::addWidget(const Widget& widget) {
    if (widget.isEmpty())
        return;
    // The list is created only here, so a group given nothing but empty widgets stays empty.
    if (!impl_)
        impl_ = std::make_shared<Impl>();
    impl_->widgets.push_back(widget);
}

void WidgetGroup::setEnabled(bool enabled) {
    if (!impl_)
        return;
    for (Widget& widget : impl_->widgets)
        widget.setEnabled(enabled);
}

} // namespace hdi::core
