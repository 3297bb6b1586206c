/*
 * Builds a floating panel window through Window's helpers and reads or sets its visibility through
 * the host's window suite. The icon IDs are kept in the shared Impl for icons().
 */
#include "platform/core/Panel.h"

#include "platform/core/Picture.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

Panel::Panel(const std::string& title, const Size& size, int32_t horizontalResize, bool verticalResize,
             const ImageIDs& icons) {
    impl_ = std::make_shared<detail::WindowImpl>();
    impl_->icons = icons;
    // A nonzero horizontalResize or a true verticalResize makes the panel resizable.
    createPlatformWindow(kOSWindowPanel, title, size, horizontalResize != 0 || verticalResize);
    if (isEmpty())
        return;
    // The host checks each icon against the size of its place; an ID of 0 is no icon.
    const int32_t sizes[3] = {kOSPanelIconSize1x, kOSPanelIconSize15x, kOSPanelIconSize2x};
    // Index i pairs each theme's ID with sizes[i], so the light IDs come first, then the dark
    // ones.
    for (const int16_t* theme : {icons.light, icons.dark})
        for (int i = 0; i < 3; ++i)
            if (theme[i] != 0)
                platformPicture(theme[i], sizes[i], sizes[i]);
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
    // The static empty set lets a panel without an Impl return a reference that outlives the call.
    static const ImageIDs none;
    return impl_ ? impl_->icons : none;
}

} // namespace hdi::core
