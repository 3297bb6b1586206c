#pragma once
// A control of a panel or dialog. Widget is a reference-counted handle: an empty one
// (built with no arguments) ignores every operation and reads as an empty, disabled
// widget. A widget is built with its place, text and width and comes into being in the
// host when a window adds it; settings made before then are applied at that moment.
#include "platform/core/Geometry2D.h"
#include "platform/core/WidgetImpl.h"
#include "platform/sdk/OSWindow.h"

#include <memory>
#include <string>

namespace hdi::core {

class Widget {
  public:
    Widget() = default;

    bool isEmpty() const { return !impl_; }
    // This handle shares the other's widget from now on.
    void assign(const Widget& other) { impl_ = other.impl_; }

    // The UTF-8 text as the host shows it now (the user may have typed). Empty for an
    // empty widget.
    std::string text() const;
    // Replaces the text; no callback of the widget runs.
    void setText(const std::string& text);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isVisible() const;
    void setVisible(bool visible);
    // Gives the keyboard focus to this widget; nothing when the host refuses (a label,
    // a disabled or hidden widget) or the widget is not in a window yet.
    void focus();
    // Gives the keyboard focus back to the host's main window.
    void focusHostWindow();
    // Replaces the kind's default height; nothing for a height below 1.
    void setHeight(double height);
    // The widget's place and size in its window; before it is in a window, its place, its
    // width and the height set (0 when none was).
    Rect frame() const;
    // The text shown when the pointer rests on the widget; empty for none.
    void setTooltip(const std::string& tip);

    // The host control; null until a window adds the widget and after it is released.
    OSControlRef platformControl() const { return impl_ ? impl_->control : nullptr; }

  protected:
    explicit Widget(int32_t kind, const Point& location, const std::string& text, double width);
    bool is(int32_t kind) const { return impl_ && impl_->kind == kind; }

    std::shared_ptr<detail::WidgetImpl> impl_;

    friend class Window;
    friend class TabOrder;
};

namespace detail {
// The host's UTF-8 text through a suite getter with the two-call buffer contract.
std::string readHostText(SPErr (*get)(OSControlRef, char*, size_t, size_t*), OSControlRef control,
                         const std::string& fallback);
} // namespace detail

} // namespace hdi::core
