#include "platform/core/Panel.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

Panel::Panel(const std::string& title, const Size& size, int32_t horizontalResize, bool verticalResize,
             const ImageIDs& icons) {
    impl_ = std::make_shared<detail::WindowImpl>();
    impl_->icons = icons;
    createPlatformWindow(kOSWindowPanel, title, size, horizontalResize != 0 || verticalResize);
}

bool Panel::isVisible() const {
    SPBoolean visible = 0;
    return !isEmpty() && suite<OSWindowSuite>().GetWindowVisible(impl_->window, &visible) == kSPNoError &&
           visible;
}

void Panel::setVisible(bool visible) {
    if (!isEmpty())
        suite<OSWindowSuite>().SetWindowVisible(impl_->window, visible);
}

void Panel::releasePlatformPanel() {
    destroyPlatformWindow();
}

const ImageIDs& Panel::icons() const {
    static const ImageIDs none;
    return impl_ ? impl_->icons : none;
}

} // namespace hdi::core
