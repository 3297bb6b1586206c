#pragma once
// What a window handle shares: its host window, its icons and the widgets it holds.
#include "platform/core/Geometry2D.h"
#include "platform/core/WidgetImpl.h"
#include "platform/sdk/OSWindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace hdi::core::detail {

struct WindowImpl {
    WindowImpl() = default;
    WindowImpl(const WindowImpl&) = delete;
    WindowImpl& operator=(const WindowImpl&) = delete;
    ~WindowImpl();

    OSWindowRef window = nullptr;
    ImageIDs icons;
    // The window keeps its widgets alive for as long as it lives.
    std::vector<std::shared_ptr<WidgetImpl>> widgets;
    // What the window's close box does; nothing when unset.
    std::function<void()> onClose;
    // A modal dialog whose loop runs.
    bool modalRunning = false;

    std::shared_ptr<WidgetImpl> widgetOf(OSControlRef control) const;
};

} // namespace hdi::core::detail
