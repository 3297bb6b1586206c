#pragma once
// A check box with its text. A click changes its state (off and mixed to on, on to off)
// and then runs its click callback; setting the state runs nothing.
#include "platform/core/Callback.h"
#include "platform/core/Widget.h"

namespace hdi::core {

class Checkbox : public Widget {
  public:
    // An empty check box: its state reads as off.
    Checkbox() = default;
    // A check box with the text at loc, width wide, in the state (1 on, 0 off, -1 mixed;
    // anything else is off).
    Checkbox(const Point& loc, const std::string& text, double width, int32_t state);

    // 1 on, 0 off, -1 mixed, as the host shows it now.
    int32_t state() const;
    void setState(int32_t state);
    // Keeps a clone of the binding and deletes the one it held before.
    void setClickCallback(const Callback& binding);
};

} // namespace hdi::core
