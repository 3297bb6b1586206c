#pragma once
// What panels and dialogs share: a host window, the widgets it holds and its tab order.
// Window is a reference-counted handle: an empty one (built with no arguments, refused by
// the host, or released) ignores every operation. The host delivers the user's actions to
// the framework's procedure, which runs the framework's copy of the widget's callback.
#include "platform/core/Geometry2D.h"
#include "platform/core/TabOrder.h"
#include "platform/core/WindowImpl.h"
#include "platform/sdk/OSWindow.h"

#include <memory>
#include <string>

namespace hdi::core {

class Widget;

class Window {
  public:
    Window() = default;

    bool isEmpty() const { return !impl_ || !impl_->window; }
    OSWindowRef platformWindow() const { return impl_ ? impl_->window : nullptr; }
    // The window's tab order; an empty one for an empty window.
    TabOrder tabOrder() const { return TabOrder(impl_); }

  protected:
    // Builds the host window (hidden). The handle stays empty when the host refuses.
    void createPlatformWindow(int32_t kind, const std::string& title, const Size& size, bool resizable);
    // Creates the widget's host control in this window with every setting made so far;
    // the window holds the widget from then on. False for an empty window or widget, a
    // widget that is in a window already, or when the host refuses.
    bool addWidgetToWindow(const Widget& widget);
    // Destroys the host window; its widgets lose their host controls.
    void destroyPlatformWindow();

    std::shared_ptr<detail::WindowImpl> impl_;
};

} // namespace hdi::core
