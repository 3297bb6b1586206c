#pragma once
// A one-line text field. The changing callback runs after every change the user makes
// to the text, with the change applied; the commit callback on Enter (outside a modal
// dialog) and when the field loses the keyboard focus. Neither runs when the program sets
// the text, and setting the text from inside the changing callback does not run it again.
#include "platform/core/Callback.h"
#include "platform/core/TextAlignment.h"
#include "platform/core/Widget.h"

#include <string>

namespace hdi::core {

class TextField : public Widget {
  public:
    // An empty field.
    TextField() = default;
    // A left-aligned field holding the text at loc, width wide.
    TextField(const Point& loc, const std::string& text, double width);

    void setAlignment(TextAlignment alignment);
    // Each keeps a clone of the binding and deletes the one it held before.
    void setChangingCallback(const Callback& binding);
    void setCommitCallback(const Callback& binding);
    // The UTF-8 text of the last character the keyboard delivered to the field, recorded
    // before the field applied it: Backspace "\x08", Ctrl+Backspace "\x7F", Enter "\n";
    // Tab and pasting record nothing. Empty until the first character, and for a field
    // that is not in a window.
    std::string lastTypedText() const;
};

} // namespace hdi::core
