/*
 * Holds the state of the host's progress display and the user's cancel, with counts of updates,
 * openings and closings. Every change calls `onChange`, and the display opens the first time it
 * gets a value or a text.
 */
#include "host/ui/Progress.h"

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
    // Giving the display its text shows it, as the host's progress dialog does.
    if (!visible_)
        ++opened_;
    visible_ = true;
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

// Once set, the cancel stays set until `close`, and `cancelSource` is not polled again until then.
bool Progress::cancelTest() {
    if (!cancelRequested_ && cancelSource && cancelSource())
        cancelRequested_ = true;
    return cancelRequested_;
}

} // namespace host
