#include "platform/core/Window.h"

#include "platform/core/Picture.h"
#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"
#include "platform/core/Widget.h"

#include <map>

namespace hdi::core {

namespace {
// The windows whose handles are still alive, by the context the host hands back: an
// event for a window whose last handle is gone finds nothing and is dropped.
std::map<const void*, std::weak_ptr<detail::WindowImpl>>& liveWindows() {
    static std::map<const void*, std::weak_ptr<detail::WindowImpl>> windows;
    return windows;
}

void windowProc(void* context, OSWindowRef, int32_t event, OSControlRef control) {
    try {
        auto found = liveWindows().find(context);
        if (found == liveWindows().end())
            return;
        // Both stay alive while the callback runs, even if it lets the window go.
        std::shared_ptr<detail::WindowImpl> window = found->second.lock();
        if (!window)
            return;
        if (!control) {
            if (event == kOSWindowEventClose && window->onClose)
                window->onClose();
            return;
        }
        if (std::shared_ptr<detail::WidgetImpl> widget = window->widgetOf(control))
            widget->handle(event);
    } catch (...) {
        // Nothing may cross back into the host; the callback's remaining work is lost.
    }
}
} // namespace

detail::WindowImpl::~WindowImpl() {
    liveWindows().erase(this);
}

std::shared_ptr<detail::WidgetImpl> detail::WindowImpl::widgetOf(OSControlRef control) const {
    if (!control)
        return nullptr;
    for (const auto& widget : widgets)
        if (widget->control == control)
            return widget;
    return nullptr;
}

void Window::createPlatformWindow(int32_t kind, const std::string& title, const Size& size, bool resizable) {
    if (!impl_)
        impl_ = std::make_shared<detail::WindowImpl>();
    Plugin* plugin = Plugin::instance;
    if (!plugin)
        return;
    OSWindowRef window = nullptr;
    liveWindows()[impl_.get()] = impl_;
    if (suite<OSWindowSuite>().CreateWindow(plugin->hostRef(), kind, title.c_str(), title.c_str(),
                                            int32_t(size.width), int32_t(size.height), resizable, windowProc,
                                            impl_.get(), &window) == kSPNoError)
        impl_->window = window;
}

bool Window::addWidgetToWindow(const Widget& widget) {
    if (isEmpty() || widget.isEmpty())
        return false;
    detail::WidgetImpl& w = *widget.impl_;
    if (w.control)
        return false;
    const auto& windows = suite<OSWindowSuite>();
    OSControlRef control = nullptr;
    if (windows.CreateControl(impl_->window, w.kind, int32_t(w.location.x), int32_t(w.location.y),
                              int32_t(w.width), w.text.c_str(), &control) != kSPNoError)
        return false;
    w.control = control;
    w.window = impl_;
    impl_->widgets.push_back(widget.impl_);
    if (w.kind == kOSControlButton)
        windows.SetButtonRole(control, w.role);
    else if (w.kind == kOSControlCheckbox)
        windows.SetCheckState(control, w.checkState);
    else
        windows.SetControlAlignment(control, w.alignment);
    if (w.height >= 1)
        windows.SetControlHeight(control, int32_t(w.height));
    if (w.picture) {
        const int32_t width = int32_t(w.width), height = int32_t(w.height);
        OSPictureRef normal = platformPicture(w.images.normal, width, height);
        OSPictureRef rollover = platformPicture(w.images.rollover, width, height);
        OSPictureRef darkNormal = platformPicture(w.images.darkNormal, width, height);
        OSPictureRef darkRollover = platformPicture(w.images.darkRollover, width, height);
        // A picture the host refused leaves the label blank; the host has reported it.
        if (normal && rollover && darkNormal && darkRollover)
            windows.SetLabelPictures(control, normal, rollover, darkNormal, darkRollover);
    }
    if (w.bold)
        windows.SetControlBold(control, 1);
    if (!w.toolTip.empty())
        windows.SetControlToolTip(control, w.toolTip.c_str());
    windows.SetControlEnabled(control, w.enabled);
    windows.SetControlVisible(control, w.visible);
    return true;
}

void Window::destroyPlatformWindow() {
    if (isEmpty())
        return;
    // The host holds the controls' texts: the widgets keep them past their controls.
    for (const auto& widget : impl_->widgets)
        if (widget->control)
            widget->text =
                detail::readHostText(suite<OSWindowSuite>().GetControlText, widget->control, widget->text);
    suite<OSWindowSuite>().DestroyWindow(impl_->window);
    impl_->window = nullptr;
    for (const auto& widget : impl_->widgets) {
        widget->control = nullptr;
        widget->window.reset();
    }
}

} // namespace hdi::core
