/*
 * Builds a dialog window through Window's helpers and runs it in the host's modal loop. A flag in
 * the shared Impl marks a run in progress, which dismiss and a repeated showModal check.
 */
#include "platform/core/ModalDialog.h"

#include "platform/core/SuiteNames.h"
#include "platform/core/TabOrder.h"
#include "platform/core/Widget.h"

namespace hdi::core {

namespace {
// Sets the flag for its own lifetime and clears it on any exit from the scope, so modalRunning is
// false again once RunModal returns.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
};
} // namespace

ModalDialog::ModalDialog(const std::string& title, const Size& size) {
    impl_ = std::make_shared<detail::WindowImpl>();
    createPlatformWindow(kOSWindowDialog, title, size, false);
    // The close box ends the run; what follows the run is the caller's.
    std::weak_ptr<detail::WindowImpl> weak = impl_;
    // A weak pointer keeps the close handler from holding alive the Impl that owns it.
    impl_->onClose = [weak] {
        if (auto window = weak.lock(); window && window->window)
            suite<OSWindowSuite>().EndModal(window->window);
    };
}

bool ModalDialog::addWidget(const Widget& widget) {
    if (!addWidgetToWindow(widget))
        return false;
    // Labels never take the focus, so they stay out of the tab order.
    if (impl_->widgets.back()->kind != kOSControlLabel)
        tabOrder().appendWidget(widget);
    return true;
}

bool ModalDialog::showModal() {
    if (isEmpty() || impl_->modalRunning)
        return false;
    // The handle's object stays alive through the run even if a callback lets it go.
    std::shared_ptr<detail::WindowImpl> keep = impl_;
    Running running(keep->modalRunning);
    return suite<OSWindowSuite>().RunModal(keep->window) == kSPNoError;
}

void ModalDialog::dismiss() {
    if (!isEmpty() && impl_->modalRunning)
        suite<OSWindowSuite>().EndModal(impl_->window);
}

bool ModalDialog::isShowing() const {
    return !isEmpty() && impl_->modalRunning;
}

void ModalDialog::setSize(const Size& size) {
    if (!isEmpty())
        suite<OSWindowSuite>().SetWindowSize(impl_->window, int32_t(size.width), int32_t(size.height));
}

void ModalDialog::releasePlatformDialog() {
    destroyPlatformWindow();
}

} // namespace hdi::core
