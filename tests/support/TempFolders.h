#pragma once
// Folders of a test's own under the system's temporary folder, removed when the test
// program ends.
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace testhost {

// Removes the folders the tests made when the test program ends.
struct MadeDirectories {
    std::vector<std::filesystem::path> paths;
    ~MadeDirectories() {
        std::error_code ignored;
        for (const auto& p : paths)
            std::filesystem::remove_all(p, ignored);
    }
};
inline MadeDirectories& madeDirectories() {
    static MadeDirectories made;
    return made;
}

inline std::filesystem::path freshDirectory(const std::string& tag) {
    static std::atomic<int> serial{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("brasmolinde-test-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    madeDirectories().paths.push_back(dir);
    return dir;
}

} // namespace testhost
