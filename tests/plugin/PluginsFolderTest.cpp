// The plug-ins folder as the host reads it: one copy of a plug-in is loaded and every other
// skipped, and an entry that cannot be examined is skipped with the rest loaded; by the host
// and by every command of the program.
#include "host/modules/ElfFile.h"
#include "host/modules/Module.h"
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/HostProgram.h"
#include "support/TestHost.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testhost::readBytes;
using testhost::writeBytes;

const fs::path kModule = fs::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip";

// An entry of a plug-ins folder: a copy of the module, one the host refuses, or a symbolic
// link.
struct Entry {
    std::string name;
    enum { module, refused, link } kind = module;
    std::string linkTo = {};
};

fs::path folderOf(const std::vector<Entry>& entries) {
    const fs::path dir = testhost::freshDirectory("plugins");
    for (const Entry& e : entries) {
        if (e.kind == Entry::link) {
            fs::create_symlink(e.linkTo, dir / e.name);
            continue;
        }
        std::string bytes = readBytes(kModule);
        if (e.kind == Entry::refused) {
            // Its kind 'SPEB' in place of 'SPEA' (codes are stored little-endian).
            const auto pipl = *host::ElfFile(kModule).section(".pipl");
            const size_t list = bytes.find(std::string(pipl.begin(), pipl.end()));
            const size_t kind = bytes.find("AEPS", list);
            EXPECT_LT(kind, list + pipl.size());
            bytes[kind] = 'B';
        }
        writeBytes(dir / e.name, bytes);
    }
    return dir;
}

// Every menu item of the host as "group: text", sorted.
std::vector<std::string> menuItems(host::Host& h) {
    std::vector<std::string> items;
    for (const auto& [id, item] : h.menus().allItems())
        items.push_back(item.group + ": " + item.text);
    std::sort(items.begin(), items.end());
    return items;
}

// A second copy of the module was loaded as a second plug-in, its menu items beside the
// first's; an entry that could not be examined (a symbolic link in a loop) threw out of the
// scan, and nothing was loaded.
TEST(PluginsFolder, TheHostLoadsOneCopyOfAPluginAndSkipsWhatItCannotUse) {
    std::vector<std::string> alone;
    {
        host::Host h(testhost::hostOptions({}));
        h.start();
        alone = menuItems(h);
        h.quit();
    }
    auto copySkipped = [](const std::string& copy, const std::string& loaded) {
        return "skipping plug-in " + copy + ": another copy of the plug-in \"Brasmolinde\", " + loaded +
               ", is loaded";
    };
    const std::string loop = ": it cannot be examined: Too many levels of symbolic links";
    struct Case {
        std::vector<Entry> entries;
        std::string loaded; // the file of the one module loaded
        std::vector<std::string> notices;
        const char* why;
    } cases[] = {
        {{{"Brasmolinde.aip"}, {"Brasmolinde copy.aip"}},
         "Brasmolinde.aip",
         {copySkipped("Brasmolinde copy.aip", "Brasmolinde.aip")},
         "a backup copy, whose name comes first"},
        {{{"Brasmolinde.aip.bak"}, {"Copy of Brasmolinde.aip"}, {"Brasmolinde.aip"}},
         "Brasmolinde.aip",
         {copySkipped("Brasmolinde.aip.bak", "Brasmolinde.aip"),
          copySkipped("Copy of Brasmolinde.aip", "Brasmolinde.aip")},
         "the shortest name is the original's"},
        {{{"b.aip"}, {"a.aip"}}, "a.aip", {copySkipped("b.aip", "a.aip")}, "names as long: the first"},
        {{{"Brasmolinde.aip"}, {"B.aip", Entry::refused}},
         "Brasmolinde.aip",
         {"skipping plug-in B.aip: its kind is 'SPEB', not 'SPEA'"},
         "a copy the host refuses takes no part"},
        {{{"Brasmolinde.aip"}, {"loop.aip", Entry::link, "loop.aip"}},
         "Brasmolinde.aip",
         {"skipping plug-in loop.aip" + loop},
         "a symbolic link to itself"},
        {{{"Brasmolinde.aip"}, {"a.aip", Entry::link, "b.aip"}, {"b.aip", Entry::link, "a.aip"}},
         "Brasmolinde.aip",
         {"skipping plug-in a.aip" + loop, "skipping plug-in b.aip" + loop},
         "two links to each other"},
        {{{"Brasmolinde.aip"}, {"gone.aip", Entry::link, "nothing.aip"}},
         "Brasmolinde.aip",
         {},
         "a link to nothing is no file, as ever"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testhost::Options o;
        o.pluginsDir = folderOf(c.entries);
        host::HostOptions options = testhost::hostOptions(o);
        std::vector<std::string> notices;
        options.onNotice = [&](const std::string& line) { notices.push_back(line); };
        host::Host h(options);
        ASSERT_NO_THROW(h.start());
        ASSERT_EQ(h.modules().size(), 1u);
        EXPECT_EQ(h.modules()[0]->file().filename(), c.loaded);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(menuItems(h), alone) << "each item once";
        h.quit();
    }
}

// brasmolinde-host with --plugins DIR and a fresh profile; the time of join's summary line
// left out.
testhost::ProgramOutcome runWith(const fs::path& plugins, std::vector<std::string> args,
                                 const fs::path& dir) {
    std::string command;
    args.insert(args.begin(), BRASMOLINDE_HOST_PROGRAM);
    args.insert(args.end(), {"--plugins", plugins.string(), "--profile", (dir / "profile").string()});
    fs::remove_all(dir / "profile");
    for (const auto& a : args)
        command += testhost::shellQuoted(a) + " ";
    command += "</dev/null >" + testhost::shellQuoted((dir / "out.txt").string()) + " 2>" +
               testhost::shellQuoted((dir / "err.txt").string());
    const int raw = std::system(command.c_str());
    static const std::regex time(", [0-9]+\\.[0-9]+ s\n");
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            std::regex_replace(readBytes(dir / "out.txt"), time, "\n"), readBytes(dir / "err.txt")};
}

// Each command ran both copies of the module: menus listed every item twice, and at quit the
// second copy wrote back the parameters it had read at start, so that join --distance 0.7
// left the stored distance as it was. An entry that could not be examined ended every
// command with "filesystem error: ... Too many levels of symbolic links". Now each runs as
// with the module alone, writes the same preferences, and says what it skipped.
TEST(PluginsFolder, EachCommandRunsAsWithTheModuleAloneAndSaysWhatItSkipped) {
    const fs::path dir = testhost::freshDirectory("folder-commands");
    writeBytes(dir / "in.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0 L10 0"/>)"
                               R"(<path d="M10.5 0 L20 0"/></svg>)");
    writeBytes(dir / "script.txt", "start\n" + testhost::expectAlertStep(testhost::kWelcomeAlert) +
                                       "open in.svg\nselect all\npanel show\nkey distance ctrl-backspace\n"
                                       "type distance 0.7\nkey distance enter\n"
                                       "menu \"Objects Paths Popup\" Brasmolinde\nprint document\nquit\n");
    const fs::path alone = folderOf({{"Brasmolinde.aip"}});
    const fs::path withCopy = folderOf({{"Brasmolinde.aip"}, {"Brasmolinde copy.aip"}});
    const fs::path withLoop = folderOf({{"Brasmolinde.aip"}, {"loop.aip", Entry::link, "loop.aip"}});
    const std::string copySkipped =
        "brasmolinde-host: skipping plug-in Brasmolinde copy.aip: another copy of "
        "the plug-in \"Brasmolinde\", Brasmolinde.aip, is loaded\n";
    const std::string loopSkipped = "brasmolinde-host: skipping plug-in loop.aip: it cannot be examined: Too "
                                    "many levels of symbolic links\n";
    // info describes the copy as the module, and says that the host skips it.
    const std::string info = runWith(alone, {"info"}, dir).out;
    const size_t afterList = info.find('\n', info.find('\n') + 1) + 1;
    const std::string copyDescribed =
        "Brasmolinde copy.aip\n" + info.substr(info.find('\n') + 1, afterList - info.find('\n') - 1) +
        "  skipped by the host: another copy of the plug-in \"Brasmolinde\", Brasmolinde.aip, is loaded\n" +
        info.substr(afterList);
    const std::vector<std::string> join = {
        "join", (dir / "in.svg").string(), "-o", (dir / "out.svg").string(), "--distance", "0.7"};
    const std::vector<std::string> session = {"session", (dir / "script.txt").string()};
    struct Case {
        fs::path plugins;
        std::vector<std::string> args;
        int status;                      // with the module alone: 0
        std::string outBefore, outAfter; // around its output with the module alone
        std::string errBefore;           // before its messages with the module alone
        const char* why;
    } cases[] = {
        {withCopy, {"menus"}, 0, "", "", copySkipped, "menus, a second copy"},
        {withCopy, join, 0, "", "", copySkipped, "join, a second copy"},
        {withCopy, session, 0, "", "", copySkipped, "session, a second copy"},
        {withCopy, {"info"}, 1, copyDescribed, "", "", "info, a second copy"},
        {withLoop, {"menus"}, 0, "", "", loopSkipped, "menus, a link in a loop"},
        {withLoop, join, 0, "", "", loopSkipped, "join, a link in a loop"},
        {withLoop, session, 0, "", "", loopSkipped, "session, a link in a loop"},
        {withLoop,
         {"info"},
         1,
         "",
         "loop.aip\n  cannot be examined: Too many levels of symbolic links\n",
         "",
         "info, a link in a loop"},
    };
    const fs::path preferences = dir / "profile" / "Quorbel" / "Brasmolinde 16" / "Preferences";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const testhost::ProgramOutcome expected = runWith(alone, c.args, dir);
        const std::string storedAlone = readBytes(preferences);
        ASSERT_EQ(expected.status, 0) << expected.err;
        EXPECT_EQ(storedAlone.empty(), c.args[0] == "info") << "every command but info starts the host";
        const testhost::ProgramOutcome r = runWith(c.plugins, c.args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.outBefore + expected.out + c.outAfter);
        EXPECT_EQ(r.err, c.errBefore + expected.err);
        EXPECT_EQ(readBytes(preferences), storedAlone) << "what the run used is what is stored";
    }
    // The distance the join used is the one stored.
    runWith(withCopy, join, dir);
    EXPECT_NE(readBytes(preferences).find("\"pDist\":0.699999988079071,"), std::string::npos)
        << readBytes(preferences);
}

} // namespace
