#pragma once
// What a drawing's bytes say before any XML is parsed: a compressed file (gzip, bzip2, xz,
// zstd, zip), text that is not UTF-8, or a NUL character, which XML never allows. Checked as
// the bytes arrive, so that what is no drawing is refused without reading the rest.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

class EncodingCheck {
  public:
    // file names the drawing in messages.
    explicit EncodingCheck(std::string file) : file_(std::move(file)) {}

    // Checks what was appended to bytes since the last call (bytes holds everything read so
    // far). Throws InputError as checkEncoding does as soon as the bytes so far decide it,
    // whatever may follow: a compressed file's mark once it is there, a NUL where it comes.
    void more(std::string_view bytes);
    // Checks the rest at the end of the bytes, however few they are.
    void end(std::string_view bytes);

  private:
    void check(std::string_view bytes, bool whole);
    // Throws for a mark at the start of bytes; false while more bytes may still make one.
    bool judgeFirstBytes(std::string_view bytes, bool whole) const;

    std::string file_;
    bool firstBytesJudged_ = false;
    size_t checked_ = 0; // no NUL before this offset
};

// The same check of a whole drawing. Throws InputError naming file alone for a compressed
// file, naming line and column for text that is not UTF-8 (1:1) or a NUL character (its place).
void checkEncoding(std::string_view bytes, const std::string& file);

} // namespace host
