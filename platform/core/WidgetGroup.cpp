#include "platform/core/WidgetGroup.h"

namespace hdi::core {

void WidgetGroup::addEnabler(std::function<void(bool)> setEnabled) { enablers_.push_back(std::move(setEnabled)); }

void WidgetGroup::setEnabled(bool enabled) {
    enabled_ = enabled;
    for (auto& enable : enablers_)
        enable(enabled);
}

} // namespace hdi::core
