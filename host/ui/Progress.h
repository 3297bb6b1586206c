#pragma once
// The host's progress display and the user's cancel.
#include <cstdint>
#include <functional>
#include <string>

namespace host {

class Progress {
  public:
    bool visible() const { return visible_; }
    const std::string& text() const { return text_; }
    int32_t current() const { return current_; }
    int32_t maximum() const { return maximum_; }
    int updates() const { return updates_; }
    int opened() const { return opened_; } // how often the display was shown
    int closed() const { return closed_; }

    // What the person does: press the cancel button (or Escape).
    void requestCancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

    // Called from the suite.
    void update(int32_t current, int32_t maximum);
    void setText(std::string text);
    void close();
    bool cancelTest();

    // A second source of the user's cancel, polled by every cancel test (the program's
    // Ctrl+C); null for none.
    std::function<bool()> cancelSource;

    // Runs after every change of the display (the program draws it; tests cancel from it).
    std::function<void(Progress&)> onChange;

  private:
    bool visible_ = false, cancelRequested_ = false;
    std::string text_;
    int32_t current_ = 0, maximum_ = 0;
    int updates_ = 0, opened_ = 0, closed_ = 0;
};

} // namespace host
