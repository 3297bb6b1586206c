// The module's resources as a user meets them: brasmolinde-host info, and the panel's
// icons, which the plug-in takes through the picture suite.
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/TestHost.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>

namespace {

using testhost::readBytes;

namespace fs = std::filesystem;
// The built module file, inside the plug-ins folder the build provides.
const fs::path kModule = fs::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip";

// A picture's entry in the module's list: its id and its side, listed as both width and height.
std::string pictureEntry(int32_t id, uint16_t side) {
    std::string e(8, '\0');
    std::memcpy(e.data(), &id, 4);
    std::memcpy(e.data() + 4, &side, 2);
    std::memcpy(e.data() + 6, &side, 2);
    return e;
}

// A copy of the module in a folder of its own, changed by patch at the entry of the picture
// listed at 23 x 23 with the id (the entry's id, sizes and length are followed by the PNG).
fs::path patchedModule(int32_t id, const std::function<void(std::string& bytes, size_t entry)>& patch) {
    // The entry must occur exactly once in the module's bytes, so the patch cannot hit some other
    // byte run that looks like it; it runs only if found.
    fs::path dir = testhost::freshDirectory("patched-plugins");
    std::string bytes = readBytes(kModule);
    const std::string from = pictureEntry(id, 23);
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "one place only";
    if (at != std::string::npos)
        patch(bytes, at);
    std::ofstream(dir / "Brasmolinde.aip", std::ios::binary) << bytes;
    return dir;
}

// The same with the entry's id and side rewritten; the PNG data stays as it is.
fs::path patchedModule(int32_t id, int32_t newId, uint16_t newSide) {
    return patchedModule(
        id, [&](std::string& bytes, size_t entry) { bytes.replace(entry, 8, pictureEntry(newId, newSide)); });
}

struct Outcome {
    int status;
    std::string out;
};

// Runs the host program's info command through the shell, collecting standard output and errors in
// one file; status is -1 if the program did not exit normally.
Outcome runInfo(const fs::path& plugins) {
    fs::path out = testhost::freshDirectory("info") / "out.txt";
    std::string command = std::string("'") + BRASMOLINDE_HOST_PROGRAM + "' info --plugins '" +
                          plugins.string() + "' >'" + out.string() + "' 2>&1";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out)};
}

// Info reads the property list, version resource and picture list from the module without loading
// its code.
TEST(Info, PrintsThePropertyListVersionInformationAndPicturesWithoutLoadingCode) {
    Outcome o = runInfo(BRASMOLINDE_PLUGINS_DIR);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out,
              std::string("Brasmolinde.aip\n"
                          "  property list: kind SPEA, interface version 2, entry \"PluginMain\", name "
                          "\"Brasmolinde\"\n"
                          "  version information: language 0x0409, code page 0x04B0, file version 16.0.0.0, "
                          "product version 16.0.0.0\n"
                          "    CompanyName: \"Quorbel\"\n"
                          "    FileDescription: \"Adobe Illustrator CS6 Plug-in\"\n"
                          "    FileVersion: \"16.0.1\"\n"
                          "    InternalName: \"Brasmolinde\"\n"
                          "    LegalCopyright: \"") +
                  QB_COPYRIGHT +
                  "\"\n"
                  "    OriginalFilename: \"Brasmolinde.aip\"\n"
                  "    ProductName: \"Brasmolinde plugin\"\n"
                  "    ProductVersion: \"16.0.1\"\n"
                  "    Copyright: \"" +
                  QB_COPYRIGHT +
                  "\"\n"
                  "  pictures (PNGI):\n"
                  "    16500: 300 x 104, 8-bit RGB\n"
                  "    16700: 23 x 23, 8-bit RGBA\n"
                  "    16701: 46 x 46, 8-bit RGBA\n"
                  "    16704: 23 x 23, 8-bit RGBA\n"
                  "    16705: 46 x 46, 8-bit RGBA\n");
}

// A picture listed at the wrong size is reported as unusable and a file that is not a module is
// reported too; either makes the exit status 1.
TEST(Info, ReportsAPictureOfTheWrongSizeAndFilesThatAreNoModules) {
    fs::path plugins = patchedModule(16700, 16700, 24);
    std::ofstream(plugins / "Notes.txt") << "not a module";
    Outcome o = runInfo(plugins);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("    16700: 24 x 24, unusable\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  problem: picture 16700: it is 23 x 23, not the 24 x 24 it is listed with\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("Notes.txt\n  not a module: not an ELF file\n"), std::string::npos) << o.out;
}

// Every damage once read "libpng cannot start": libpng's reason was lost with its structures.
TEST(Info, ReportsADamagedPictureWithLibpngsReason) {
    const fs::path plugins = patchedModule(16700, [](std::string& bytes, size_t entry) {
        // Offset 12 skips the 8-byte entry and the 4-byte length; in the PNG, 8 signature bytes
        // plus the IHDR length, type and 13 data bytes come to 29, the first byte of the header's
        // CRC.
        bytes[entry + 12 + 29] ^= 0x01; // the PNG's header checksum (after its signature and header)
    });
    Outcome o = runInfo(plugins);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("    16700: 23 x 23, unusable\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  problem: picture 16700: not a readable PNG: IHDR: CRC error\n"),
              std::string::npos)
        << o.out;
}

// An empty folder succeeds with status 0, while a missing one fails with status 1 and output
// starting with the error prefix.
TEST(Info, AnEmptyOrMissingFolder) {
    EXPECT_EQ(runInfo(testhost::freshDirectory("empty-plugins")).status, 0);
    Outcome missing = runInfo(testhost::freshDirectory("gone") / "nothing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out.rfind("cannot read the plug-ins folder ", 0), 0u) << missing.out;
}

// Each icon is acquired at the side its place lists, 23 or 46, in id order, with no misbehaviour
// recorded.
TEST(PanelIcons, AreTakenAtTheSizesOfTheirPlaces) {
    auto h = testhost::makeHost();
    h->start();
    EXPECT_TRUE(testhost::inOrder(h->events(),
                                  {"acquire picture 16700 (23 x 23)", "acquire picture 16701 (46 x 46)",
                                   "acquire picture 16704 (23 x 23)", "acquire picture 16705 (46 x 46)"}));
    EXPECT_TRUE(h->misbehaviours().empty());
    h->quit();
}

// With misbehaviourFails off the host records misbehaviour instead of failing, so the test can
// read the list.
TEST(PanelIcons, AnIconTheModuleLacksIsThePluginsMisbehaviour) {
    testhost::Options o;
    // Renumbering picture 16704 to 16799 leaves the module without the id the panel asks for.
    o.pluginsDir = patchedModule(16704, 16799, 23);
    o.misbehaviourFails = false;
    auto h = testhost::makeHost(o);
    h->start();
    EXPECT_EQ(h->misbehaviours(),
              std::vector<std::string>{"AcquirePicture: the module Brasmolinde has no picture 16704"});
    EXPECT_NE(h->windows().find("Brasmolinde"), nullptr) << "the panel is built all the same";
    h->quit();
}

// The listing says 24 x 24 while the PNG is 23 x 23, and the host rejects the picture.
TEST(PanelIcons, AnIconOfTheWrongSizeIsThePluginsMisbehaviour) {
    testhost::Options o;
    o.pluginsDir = patchedModule(16700, 16700, 24);
    o.misbehaviourFails = false;
    auto h = testhost::makeHost(o);
    h->start();
    EXPECT_EQ(h->misbehaviours(),
              std::vector<std::string>{
                  "AcquirePicture: the picture 16700 of the module Brasmolinde is unusable: it is "
                  "23 x 23, not the 24 x 24 it is listed with"});
    h->quit();
}

} // namespace

namespace {

// A session script: start takes the registration, the third line sets a name with an empty
// organisation, and the fourth line, having no organisation, fails with a usage error, so the
// session exits with status 1.
TEST(SessionRegistration, StartTakesTheRegistrationAndTheStepChangesIt) {
    fs::path dir = testhost::freshDirectory("session-registration");
    std::ofstream(dir / "script.txt")
        << "start --user \"Ada Lovelace\" --organization \"Analytical Engines\"\n"
        << testhost::expectAlertStep(testhost::kWelcomeAlert)
        << "registration Grace \"\"\n"
           "registration Grace\n";
    std::string command = std::string("'") + BRASMOLINDE_HOST_PROGRAM + "' session '" +
                          (dir / "script.txt").string() + "' --plugins '" + BRASMOLINDE_PLUGINS_DIR +
                          "' --profile '" + (dir / "profile").string() + "' >'" + (dir / "out.txt").string() +
                          "' 2>'" + (dir / "err.txt").string() + "'";
    int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_NE(readBytes(dir / "err.txt").find("line 4: usage: registration NAME ORGANISATION"),
              std::string::npos)
        << readBytes(dir / "err.txt");
}

} // namespace
