// Runs a fuzz target over its seed corpus without libFuzzer: each file whole, then every
// prefix of it, since truncated input is where readers most often go wrong.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t n = 0; n <= bytes.size(); ++n) {
            // A fresh copy of exactly n bytes, so reads past the end are caught by ASan.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            LLVMFuzzerTestOneInput(prefix.data(), prefix.size());
        }
        ++files;
    }
    std::printf("%zu corpus files\n", files);
    return files == 0 ? 1 : 0;
}
