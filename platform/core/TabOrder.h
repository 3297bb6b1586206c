#pragma once
// The order in which Tab moves the keyboard focus through a window's widgets: a handle on
// the window's order, got from Window::tabOrder.
#include "platform/core/WindowImpl.h"

#include <memory>

namespace hdi::core {

class Widget;

class TabOrder {
  public:
    TabOrder() = default;
    explicit TabOrder(std::shared_ptr<detail::WindowImpl> window) : window_(std::move(window)) {}

    // Appends the widget, which the window must hold already. False for an empty order,
    // a widget of another window or none, a label, or a widget in the order already.
    bool appendWidget(const Widget& widget);

  private:
    std::shared_ptr<detail::WindowImpl> window_;
};

} // namespace hdi::core
