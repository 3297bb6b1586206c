#pragma once
// A floating panel of the host. Panel is a reference-counted handle: an empty one
// (built with no arguments, or refused by the host) ignores every operation.
#include "platform/core/Geometry2D.h"
#include "platform/sdk/OSWindow.h"

#include <memory>
#include <string>

namespace hdi::core {

class Panel {
public:
    Panel() = default;
    // A hidden panel with the title (also its identifier) and the size. horizontalResize
    // and verticalResize 0/false fix the size. Empty when the host refuses.
    Panel(const std::string& title, const Size& size, int32_t horizontalResize, bool verticalResize,
          const ImageIDs& icons);

    bool isEmpty() const { return !impl_ || !impl_->window; }
    void assign(const Panel& other) { impl_ = other.impl_; }
    // False for an empty panel.
    bool isVisible() const;
    void setVisible(bool visible);
    // Destroys the platform panel; every handle of it is empty afterwards.
    void releasePlatformPanel();

    OSWindowRef platformWindow() const { return impl_ ? impl_->window : nullptr; }
    const ImageIDs& icons() const;

private:
    struct Impl {
        OSWindowRef window = nullptr;
        ImageIDs icons;
    };
    std::shared_ptr<Impl> impl_;
};

} // namespace hdi::core
