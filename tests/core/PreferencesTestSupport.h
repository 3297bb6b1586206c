#pragma once
// Helpers shared by the preferences tests: fixture bytes, the writer's text in memory, and a
// scratch folder that removes itself.
#include "platform/core/Preferences.h"
#include "support/Bytes.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

using testhost::readBytes;
using testhost::writeBytes;

inline std::string fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(BRASMOLINDE_FIXTURES_DIR) / "core" / "fixtures" / "preferences" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return readBytes(path);
}

// The document's text as persistPreferences would write it, "SaveCount" untouched.
inline std::string textOf(const hdi::core::Preferences& prefs) {
    hdi::core::PrefStringSink sink;
    EXPECT_TRUE(prefs.save(sink));
    return sink.bytes();
}

// Line ends shown, so that a failing comparison of file texts can be read.
inline std::string visible(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r')
            out += "<CR>";
        else if (c == '\n')
            out += "<LF>\n";
        else if (c == '\t')
            out += "<TAB>";
        else
            out += c;
    }
    return out;
}

class ScratchFolder {
  public:
    ScratchFolder() : path_(testhost::freshDirectory("prefs")) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

} // namespace prefs_test
