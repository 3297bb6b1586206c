#pragma once
// Widgets enabled and disabled together. WidgetGroup is a reference-counted handle that
// is empty until the first widget is added; an empty group ignores setEnabled.
#include "platform/core/Widget.h"

#include <memory>
#include <vector>

namespace hdi::core {

class WidgetGroup {
  public:
    WidgetGroup() = default;

    bool isEmpty() const { return !impl_; }
    // The group holds a handle of the widget; an empty widget is ignored.
    void addWidget(const Widget& widget);
    // Enables or disables every widget of the group.
    void setEnabled(bool enabled);
    size_t size() const { return impl_ ? impl_->widgets.size() : 0; }

  private:
    struct Impl {
        std::vector<Widget> widgets;
    };
    std::shared_ptr<Impl> impl_;
};

} // namespace hdi::core
