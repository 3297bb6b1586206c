#pragma once
// A floating panel of the host. Panel is a reference-counted handle: an empty one
// (built with no arguments, or refused by the host) ignores every operation.
#include "platform/core/Geometry2D.h"
#include "platform/core/Window.h"

#include <string>

namespace hdi::core {

class Widget;

class Panel : public Window {
  public:
    Panel() = default;
    // A hidden panel with the title (also its identifier) and the size. horizontalResize
    // and verticalResize 0/false fix the size. Empty when the host refuses.
    Panel(const std::string& title, const Size& size, int32_t horizontalResize, bool verticalResize,
          const ImageIDs& icons);

    void assign(const Panel& other) { impl_ = other.impl_; }
    // False for an empty panel.
    bool isVisible() const;
    void setVisible(bool visible);
    // Destroys the platform panel; every handle of it is empty afterwards, and its
    // widgets have no host control any more.
    void releasePlatformPanel();
    // Shows the widget at its place for as long as the panel lives (see
    // Window::addWidgetToWindow for when it is refused).
    bool addWidget(const Widget& widget) { return addWidgetToWindow(widget); }

    const ImageIDs& icons() const;
};

} // namespace hdi::core
