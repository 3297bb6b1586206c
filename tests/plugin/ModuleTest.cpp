// The module file as the host finds it: its name, its one exported symbol, its property
// list, and the host's refusal of modules whose property list is wrong.
#include "host/modules/Module.h"
#include "host/modules/ElfFile.h"
#include "support/TestHost.h"

#include <fstream>
#include <iterator>

namespace {

// The module is looked up in the build's plug-ins directory under its fixed file name. Every test
// here reads this one file, and patchedCopy only changes copies of it.
const std::filesystem::path kModule = std::filesystem::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip";

std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file as raw bytes through stream-buffer iterators. A file that cannot be
    // opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A copy of the module with one run of bytes of its property list replaced.
std::filesystem::path patchedCopy(const std::filesystem::path& dir, const std::string& from,
                                  const std::string& to) {
    auto bytes = readBytes(kModule);
    // Takes the bytes of the module's ".pipl" section from the ELF reader. These same bytes are
    // then found inside the raw file, so that patches land in the property list.
    auto pipl = *host::ElfFile(kModule).section(".pipl");
    auto at = std::search(bytes.begin(), bytes.end(), pipl.begin(), pipl.end());
    EXPECT_NE(at, bytes.end());
    // The search runs only over the span of the property list. A run of bytes that also occurs
    // elsewhere in the file, for example in code or strings, is never patched.
    auto inList = std::search(at, at + std::ptrdiff_t(pipl.size()), from.begin(), from.end());
    EXPECT_NE(inList, at + std::ptrdiff_t(pipl.size())) << from;
    std::copy(to.begin(), to.end(), inList);
    // The file name comes from a hash of the from and to strings, so each case writes its own file
    // in the same folder.
    auto target = dir / ("Patched-" + std::to_string(std::hash<std::string>()(from + to)) + ".aip");
    writeBytes(target, bytes);
    return target;
}

TEST(Module, IsNamedBrasmolindeAipAndExportsOnlyPluginMain) {
    ASSERT_TRUE(std::filesystem::exists(kModule));
    EXPECT_EQ(host::ElfFile(kModule).exportedSymbols(), std::vector<std::string>{"PluginMain"});
}

TEST(Module, PropertyListHasTheHostsLayout) {
    auto pipl = *host::ElfFile(kModule).section(".pipl");
    // 1 (16-bit), 0, 4; then vendor, key, id 0, length, data; codes little-endian.
    std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0, 4, 0, 0, 0};
    // Appends a 32-bit value low byte first, matching the little-endian layout of the section.
    auto add32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(v >> (8 * i)));
    };
    auto code = [](const char* c) {
        // Packs the first character into the high byte. add32 writes the low byte first, so
        // code("SPEA") goes into the list as 'A','E','P','S'. That is why the refusal case below
        // patches the text "AEPS".
        return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
               uint32_t(uint8_t(c[3]));
    };
    auto addBytes = [&](const std::string& s, size_t length) {
        for (size_t i = 0; i < length; ++i)
            expected.push_back(i < s.size() ? uint8_t(s[i]) : 0);
    };
    // Each property is five parts: a vendor code, a key code, 0, the data length in bytes, and the
    // data. Here the kind property carries 4 bytes.
    add32(code("ADBE")), add32(code("kind")), add32(0), add32(4), add32(code("SPEA"));
    add32(code("ADBE")), add32(code("ivrs")), add32(0), add32(4), add32(2);
    add32(code("ADBE")), add32(code("wx86")), add32(0), add32(12), addBytes("PluginMain", 12);
    add32(code("ADBE")), add32(code("pinm")), add32(0), add32(16), addBytes("Brasmolinde", 16);
    EXPECT_EQ(pipl, expected);

    host::PropertyList list = host::parsePropertyList(pipl);
    EXPECT_EQ(host::fourCharCode(list.kind), "SPEA");
    EXPECT_EQ(list.interfaceVersion, 2);
    EXPECT_EQ(list.entryName, "PluginMain");
    EXPECT_EQ(list.name, "Brasmolinde");
    // A list with the expected kind, version and entry gives no refusal reason.
    EXPECT_FALSE(host::refusalReason(list));
}

TEST(Module, HostRefusesBadModulesWithOneLineEachAndLoadsTheRest) {
    auto dir = testhost::freshDirectory("plugins");
    std::filesystem::copy_file(kModule, dir / "Brasmolinde.aip");
    // Each case swaps one run of bytes in a copy of the module. "why" is the text that must appear
    // in that copy's notice. The version case replaces the first little-endian 2 inside the list,
    // which the layout above puts in the interface-version property.
    struct Case {
        std::string from, to, why;
    } cases[] = {
        {"AEPS", "BEPS", "its kind is 'SPEB', not 'SPEA'"}, // codes are stored little-endian
        {std::string("\x02\0\0\0", 4), std::string("\x03\0\0\0", 4), "its interface version is 3, not 2"},
        {"PluginMain", "PluginMaim", "its entry is \"PluginMaim\", not \"PluginMain\""},
    };
    for (const auto& c : cases)
        patchedCopy(dir, c.from, c.to);
    writeBytes(dir / "ReadMe.txt", {'h', 'i', '\n'});
    // A copy of the host program has an .aip name but no ".pipl" section, so it gets the
    // no-property-list notice.
    std::filesystem::copy_file(BRASMOLINDE_HOST_PROGRAM, dir / "NoPropertyList.aip");

    testhost::Options o;
    o.pluginsDir = dir;
    auto options = testhost::hostOptions(o);
    std::vector<std::string> notices;
    options.onNotice = [&](const std::string& line) { notices.push_back(line); };
    host::Host h(options);
    h.start();
    // Of the whole folder, only the unmodified copy is loaded.
    ASSERT_EQ(h.modules().size(), 1u);
    EXPECT_EQ(h.modules()[0]->name(), "Brasmolinde");
    // Five notices are produced in all, and four of their texts are checked below.
    EXPECT_EQ(notices.size(), 5u);
    for (const auto& c : cases)
        EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const std::string& n) {
            return n.find(c.why) != std::string::npos;
        })) << c.why;
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const std::string& n) {
        return n == "skipping plug-in NoPropertyList.aip: it has no property list";
    }));
    // The loaded module's menu item proves it started as well as loaded.
    EXPECT_NE(h.menus().find("Objects Paths Popup", "Assimilate"), nullptr);
    h.quit();
    std::filesystem::remove_all(dir);
}

} // namespace
