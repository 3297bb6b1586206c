#include "platform/core/Panel.h"

#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

namespace {
void panelProc(void*, OSWindowRef, int32_t, void*) {}
} // namespace

Panel::Panel(const std::string& title, const Size& size, int32_t horizontalResize, bool verticalResize,
             const ImageIDs& icons)
    : impl_(std::make_shared<Impl>()) {
    impl_->icons = icons;
    Plugin* plugin = Plugin::instance;
    if (!plugin)
        return;
    OSWindowRef window = nullptr;
    SPBoolean resizable = horizontalResize != 0 || verticalResize;
    if (suite<OSWindowSuite>().CreateWindow(plugin->hostRef(), kOSWindowPanel, title.c_str(), title.c_str(),
                                            int32_t(size.width), int32_t(size.height), resizable, panelProc,
                                            impl_.get(), &window) == kSPNoError)
        impl_->window = window;
}

bool Panel::isVisible() const {
    SPBoolean visible = 0;
    return !isEmpty() && suite<OSWindowSuite>().GetWindowVisible(impl_->window, &visible) == kSPNoError && visible;
}

void Panel::setVisible(bool visible) {
    if (!isEmpty())
        suite<OSWindowSuite>().SetWindowVisible(impl_->window, visible);
}

void Panel::releasePlatformPanel() {
    if (isEmpty())
        return;
    suite<OSWindowSuite>().DestroyWindow(impl_->window);
    impl_->window = nullptr;
}

const ImageIDs& Panel::icons() const {
    static const ImageIDs none;
    return impl_ ? impl_->icons : none;
}

} // namespace hdi::core
