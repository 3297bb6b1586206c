#pragma once
// Widgets enabled and disabled together. Empty until widgets are added; an empty group
// ignores setEnabled.
#include <functional>
#include <memory>
#include <vector>

namespace hdi::core {

class WidgetGroup {
public:
    // Adds a widget by its enable operation; widgets keep their own handles.
    void addEnabler(std::function<void(bool)> setEnabled);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    size_t size() const { return enablers_.size(); }

private:
    std::vector<std::function<void(bool)>> enablers_;
    bool enabled_ = true;
};

} // namespace hdi::core
