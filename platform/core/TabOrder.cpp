/*
 * Adds a widget to its window's Tab order through the host.
 */
#include "platform/core/TabOrder.h"

#include "platform/core/SuiteNames.h"
#include "platform/core/Widget.h"

namespace hdi::core {

bool TabOrder::appendWidget(const Widget& widget) {
    // An expired window link locks to null, so it never matches window_.
    if (!window_ || !window_->window || !widget.impl_ || !widget.impl_->control ||
        widget.impl_->window.lock() != window_)
        return false;
    return suite<OSWindowSuite>().AppendToTabOrder(window_->window, widget.impl_->control) == kSPNoError;
}

} // namespace hdi::core
