/*
 * Widget methods act on a shared WidgetImpl: until the host control exists each property lives
 * only in impl_, and afterwards reads ask the host through OSWindowSuite and fall back to the
 * stored value when the call fails. Setters write impl_ and, with a control, the host too, except
 * setText, which writes only one of them. WidgetImpl::handle routes host events to the bound
 * callbacks, and readHostText fetches host text in two calls. Without an impl_, every method does
 * nothing or returns an empty or false value.
 */
#include "platform/core/Widget.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

namespace detail {

void WidgetImpl::handle(int32_t event) {
    // The copy keeps the binding alive while it runs, even if the callback replaces it.
    std::shared_ptr<Callback> run;
    switch (event) {
    case kOSWindowEventClick:
        run = click;
        break;
    case kOSWindowEventDoubleClick:
        run = doubleClick;
        break;
    case kOSWindowEventTextChanged:
        // inChanging drops the TextChanged event that setting the text from inside the callback
        // raises; the Reset guard clears the flag even if execute throws.
        if (inChanging || !changing)
            return;
        {
            inChanging = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{inChanging};
            changing->execute();
        }
        return;
    case kOSWindowEventCommit:
        run = commit;
        break;
    default:
        return;
    }
    if (run)
        run->execute();
}

std::string readHostText(SPErr (*get)(OSControlRef, char*, size_t, size_t*), OSControlRef control,
                         const std::string& fallback) {
    size_t length = 0;
    // A null buffer of size 0 asks only for the length.
    if (get(control, nullptr, 0, &length) != kSPNoError)
        return fallback;
    // Read in place: the host's NUL lands on the string's own terminator.
    std::string text(length, '\0');
    // For a length of 5 the buffer spans 6 bytes: the five characters and the NUL.
    if (get(control, text.data(), length + 1, &length) != kSPNoError)
        return fallback;
    // Trimmed to the length the second call reports.
    text.resize(length);
    return text;
}

} // namespace detail

Widget::Widget(int32_t kind, const Point& location, const std::string& text, double width)
    : impl_(std::make_shared<detail::WidgetImpl>()) {
    impl_->kind = kind;
    impl_->location = location;
    impl_->text = text;
    impl_->width = width;
}

std::string Widget::text() const {
    if (!impl_)
        return {};
    if (!impl_->control)
        return impl_->text;
    // setText stops updating impl_->text once the control exists, so on a host error this returns
    // the text set before that.
    return detail::readHostText(suite<OSWindowSuite>().GetControlText, impl_->control, impl_->text);
}

void Widget::setText(const std::string& text) {
    if (!impl_)
        return;
    // Once the control exists the host holds the text: a long one is not kept twice.
    if (impl_->control)
        suite<OSWindowSuite>().SetControlText(impl_->control, text.c_str());
    else
        impl_->text = text;
}

bool Widget::isEnabled() const {
    if (!impl_)
        return false;
    if (!impl_->control)
        return impl_->enabled;
    SPBoolean enabled = 0;
    // A failed host call reads as disabled.
    return suite<OSWindowSuite>().GetControlEnabled(impl_->control, &enabled) == kSPNoError && enabled;
}

void Widget::setEnabled(bool enabled) {
    if (!impl_)
        return;
    // Unlike the text, the flag stays in impl_ even with a control.
    impl_->enabled = enabled;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlEnabled(impl_->control, enabled);
}

bool Widget::isVisible() const {
    if (!impl_)
        return false;
    if (!impl_->control)
        return impl_->visible;
    SPBoolean visible = 0;
    return suite<OSWindowSuite>().GetControlVisible(impl_->control, &visible) == kSPNoError && visible;
}

void Widget::setVisible(bool visible) {
    if (!impl_)
        return;
    impl_->visible = visible;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlVisible(impl_->control, visible);
}

void Widget::focus() {
    if (impl_ && impl_->control)
        suite<OSWindowSuite>().FocusControl(impl_->control);
}

void Widget::focusHostWindow() {
    if (impl_)
        suite<OSWindowSuite>().FocusHostWindow();
}

void Widget::setHeight(double height) {
    if (!impl_ || height < 1)
        return;
    impl_->height = height;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlHeight(impl_->control, int32_t(height));
}

Rect Widget::frame() const {
    if (!impl_)
        return {};
    // Built before the host call, so an error still returns the stored location and size.
    Rect fallback(impl_->location, Size(impl_->width, impl_->height));
    if (!impl_->control)
        return fallback;
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (suite<OSWindowSuite>().GetControlFrame(impl_->control, &x, &y, &width, &height) != kSPNoError)
        return fallback;
    return Rect(Point(x, y), Size(width, height));
}

void Widget::setTooltip(const std::string& tip) {
    if (!impl_)
        return;
    impl_->toolTip = tip;
    if (impl_->control)
        suite<OSWindowSuite>().SetControlToolTip(impl_->control, tip.c_str());
}

} // namespace hdi::core
