/*
 * Holds a progress display's state: update shows it and counts an opening only when it was hidden,
 * close hides it and clears its text and cancel request, and every change calls onChange.
 */
#include "host/Progress.h"

namespace host {

void Progress::update(int32_t current, int32_t maximum) {
    if (!visible_)
        ++opened_;
    visible_ = true;
    current_ = current;
    maximum_ = maximum;
    ++updates_;
    if (onChange)
        onChange(*this);
}

void Progress::setText(std::string text) {
    text_ = std::move(text);
    if (onChange)
        onChange(*this);
}

void Progress::close() {
    visible_ = false;
    cancelRequested_ = false;
    text_.clear();
    ++closed_;
    if (onChange)
        onChange(*this);
}

bool Progress::cancelTest() { return cancelRequested_; }

} // namespace host
