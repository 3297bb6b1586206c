#pragma once
// Static text, or a picture. It never takes the keyboard focus; a click on it runs its
// click callback.
#include "platform/core/Callback.h"
#include "platform/core/TextAlignment.h"
#include "platform/core/Widget.h"

namespace hdi::core {

class Label : public Widget {
  public:
    // An empty label.
    Label() = default;
    // A left-aligned label with the text at loc, width wide.
    Label(const Point& loc, const std::string& text, double width);
    // A picture label filling the frame; each of the module's pictures must be exactly the
    // frame's size (the host refuses, and the label shows nothing, otherwise).
    Label(const Rect& frame, const ImageWithRolloverIDs& images);

    void setAlignment(TextAlignment alignment);
    void setBold(bool bold);
    // Keeps a clone of the binding and deletes the one it held before.
    void setClickCallback(const Callback& binding);
};

} // namespace hdi::core
