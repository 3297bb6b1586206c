#pragma once
// The host's progress display and cancel test as the join loops use them, and the guard
// that ends a loop's run. Without the user suite nothing is shown and nothing can be
// cancelled; the loops run on regardless.
#include <cstddef>

// Whether the user has asked to cancel.
bool userCancelled();
void showProgress(size_t current, size_t maximum);
// A text the host cannot take is left out; the display still shows the progress.
void setProgressText(const char* text);
void closeProgress();

// Held by a loop from its first change to the document on: however the loop is left (at
// its end, by a cancel or by an exception), closes the progress display and empties both
// candidate lists.
class JoinLoopScope {
  public:
    JoinLoopScope() = default;
    ~JoinLoopScope();
    JoinLoopScope(const JoinLoopScope&) = delete;
    JoinLoopScope& operator=(const JoinLoopScope&) = delete;
};
