// brasmolinde-host as a user runs it: join and session, their exit statuses, messages and
// files.
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/HostProgram.h"
#include "support/Sanitizers.h"
#include "support/TestHost.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <zlib.h>

namespace {

using testhost::readBytes;
using testhost::writeBytes;

using Outcome = testhost::ProgramOutcome;

class Program : public ::testing::Test {
  protected:
    std::filesystem::path dir = testhost::freshDirectory("program");

    Outcome run(const std::vector<std::string>& args) {
        return testhost::runHostProgram(args, dir, dir / "profile");
    }
    std::string path(const char* name) { return (dir / name).string(); }
};

// A square cut into four pieces with small gaps, one piece reversed, beside an untouched circle.
constexpr const char* kBrokenSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <!-- a comment that stays -->
  <g id="outline" style="stroke:#135">
    <path id="top" d="M10 10 L49.8 10 L90 10" fill="none" stroke-width="2"/>
    <path id="right" d="M90 10.2 L90 90"/>
    <line id="bottom" x1="10" y1="90" x2="89.8" y2="90"/>
    <polyline id="left" points="10 89.8 10 50 10 10.2"/>
    <circle id="sun" cx="50" cy="50" r="5"/>
  </g>
</svg>
)";

TEST_F(Program, JoinClosesABrokenOutlineAndKeepsEverythingElse) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    Outcome r = run({"join", path("in.svg"), "-o", path("out.svg"), "--distance", "0.5", "--angle", "100"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("open paths 4 -> 0, paths closed 1"), std::string::npos) << r.out;
    std::string written = readBytes(dir / "out.svg");
    EXPECT_NE(written.find("<!-- a comment that stays -->"), std::string::npos);
    EXPECT_NE(written.find(R"(<circle id="sun" cx="50" cy="50" r="5"/>)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(style="stroke:#135")"), std::string::npos);
    // One path is left, with the attributes of the one that absorbed the others, closed.
    size_t paths = 0;
    for (size_t at = written.find("<path"); at != std::string::npos; at = written.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, 1u) << written;
    EXPECT_EQ(written.find("<line"), std::string::npos);
    EXPECT_EQ(written.find("<polyline"), std::string::npos);
    EXPECT_NE(written.find("Z\""), std::string::npos) << written;
    EXPECT_EQ(readBytes(dir / "in.svg"), kBrokenSquare) << "the input is never written";
}

TEST_F(Program, JoinErrorsLeaveTheOutputUntouched) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    writeBytes(dir / "bad.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\">\n  <path d=\"M0 0 L\"/>\n</svg>\n");
    writeBytes(dir / "notxml.svg", "<svg><g></svg>");
    writeBytes(dir / "out.svg", "previous output");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
        const char* why;
    } cases[] = {
        {{"join"}, 2, "join needs the input drawing", "no input"},
        {{"join", path("in.svg")}, 2, "join needs -o OUT.svg", "no output"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--distance", "-1"},
         2,
         "--distance takes a number",
         "a value the field cannot hold"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--angle", "1234"},
         2,
         "the angle field does not take",
         "longer than the angle field takes"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--command", "weld"},
         2,
         "--command is",
         "unknown command"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--frobnicate"},
         2,
         "unknown option",
         "unknown option"},
        {{"join", path("missing.svg"), "-o", path("out.svg")}, 1, "missing.svg", "input missing"},
        {{"join", path("bad.svg"), "-o", path("out.svg")}, 1, "bad.svg", "path data that breaks the grammar"},
        {{"join", path("notxml.svg"), "-o", path("out.svg")}, 1, "notxml.svg", "not well-formed"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--select", "nosuchid"},
         2,
         "nosuchid",
         "unknown id"},
        {{"join", path("in.svg"), "-o", path("out.svg"), "--select", "none"},
         1,
         "disabled",
         "nothing selected: the menu item is disabled"},
        {{"join", path("in.svg"), "-o", path("no-such-folder/out.svg")},
         1,
         "out.svg",
         "output folder missing"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.why << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.why << "\n" << r.err;
        EXPECT_EQ(readBytes(dir / "out.svg"), "previous output") << c.why;
    }
    Outcome bad = run({"join", path("bad.svg"), "-o", path("out.svg")});
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << "names the place: " << bad.err;
}

TEST_F(Program, JoinPrintsAlertsOnStandardError) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    Outcome r = run({"join", path("in.svg"), "-o", path("out.svg"), "--smooth", "500"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("alert: Welcome to Brasmolinde!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("alert: The smoothing setting cannot be more than 180"), std::string::npos) << r.err;
}

// Registration data that is not UTF-8 once reached the plug-in, and the About box's label
// reported the plug-in's SetControlText as misbehaviour.
TEST_F(Program, RegistrationDataThatIsNotUtf8IsRefused) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    const std::string welcome = testhost::expectAlertStep(testhost::kWelcomeAlert);
    const std::string about = "menu \"About Quorbel Plugins\" \"Brasmolinde...\"\nkey dialog enter\nquit\n";
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string script; // for session
        int status;
        std::string message;
    } cases[] = {
        {"join --user",
         {"join", path("in.svg"), "-o", path("out.svg"), "--user", "\xFF"},
         "",
         2,
         "--user must be UTF-8 text"},
        {"menus --organization",
         {"menus", "--organization", "Caf\xC3"},
         "",
         2,
         "--organization must be UTF-8 text"},
        {"the session's start --user",
         {},
         "start --user \"\xFF\"\n" + welcome + about,
         1,
         "line 1: --user must be UTF-8 text"},
        {"the session's start --organization, a surrogate",
         {},
         "start --organization \"\xED\xA0\x80\"\n" + welcome + about,
         1,
         "line 1: --organization must be UTF-8 text"},
        {"join --user, an overlong form",
         {"join", path("in.svg"), "-o", path("out.svg"), "--user", "\xC0\xAF"},
         "",
         2,
         "--user must be UTF-8 text"},
        {"the session's registration step",
         {},
         "start\n" + welcome + "registration \"\xFF\" \"\"\n" + about,
         1,
         "line 3: registration: the NAME must be UTF-8 text"},
        {"the registration step's organisation",
         {},
         "start\n" + welcome + "registration Ada \"\xA9\"\n" + about,
         1,
         "line 3: registration: the ORGANISATION must be UTF-8 text"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        std::filesystem::remove(dir / "out.svg");
        if (c.args.empty()) {
            writeBytes(dir / "script.txt", c.script);
            c.args = {"session", path("script.txt")};
        }
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("misbehaviour"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    }
}

// A compressed drawing was refused as "not UTF-8 text".
TEST_F(Program, ACompressedDrawingIsRefusedAsCompressed) {
    gzFile svgz = gzopen(path("drawing.svgz").c_str(), "wb");
    ASSERT_NE(svgz, nullptr);
    gzputs(svgz, kBrokenSquare);
    gzclose(svgz);
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string script; // for session
        std::string before; // what the message begins with
    } cases[] = {
        {"join", {"join", path("drawing.svgz"), "-o", path("out.svg")}, "", "brasmolinde-host: "},
        {"the session's open",
         {"session", path("script.txt")},
         "start\n" + testhost::expectAlertStep(testhost::kWelcomeAlert) + "open drawing.svgz\nsave out.svg\n",
         "line 3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        writeBytes(dir / "script.txt", c.script);
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(
            r.err.find(c.before + path("drawing.svgz") +
                       ": compressed (gzip, as an .svgz drawing is): unpack it first, e.g. with gunzip, "
                       "and give the SVG it holds\n"),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    }
}

// Polls until waiting(proc folder) holds: true then; false once the process has ended or
// 30 seconds passed.
template <class Waiting> bool pollsUntil(pid_t process, Waiting waiting) {
    const std::string proc = "/proc/" + std::to_string(process);
    for (int tries = 0; tries < 3000; ++tries) {
        if (waiting(proc))
            return true;
        int status = 0;
        if (::waitpid(process, &status, WNOHANG) != 0)
            return false;
        ::usleep(10'000);
    }
    return false;
}

// Whether the process waits in the kernel for a FIFO's other end to be opened (the kernel's
// wait_for_partner; where the kernel hides that, a process blocked in openat); false once
// it has ended or 30 seconds passed.
bool waitsToOpenAFifo(pid_t process) {
    return pollsUntil(process, [](const std::string& proc) {
        const std::string wchan = readBytes(proc + "/wchan");
        return wchan == "wait_for_partner" ||
               (wchan == "0" && readBytes(proc + "/syscall").starts_with(std::to_string(SYS_openat) + " "));
    });
}

// Its exit status, or -1 when it ended otherwise or did not end in 30 seconds (then it is
// killed).
int exitStatusOf(pid_t process) {
    int status = 0;
    for (int tries = 0; tries < 3000; ++tries) {
        if (::waitpid(process, &status, WNOHANG) == process)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10'000);
    }
    ::kill(process, SIGKILL);
    ::waitpid(process, &status, 0);
    return -1;
}

// Ctrl+C while join waited to open a FIFO ended it as an error ("Interrupted system call",
// exit 1) rather than as the cancel it is.
TEST_F(Program, CtrlCWhileJoinWaitsToOpenAFifoCancels) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    ASSERT_EQ(::mkfifo(path("in.fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(path("out.fifo").c_str(), 0600), 0);
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {"its input", {"join", path("in.fifo"), "-o", path("out.svg")}, path("out.svg")},
        {"its output", {"join", path("in.svg"), "-o", path("out.fifo")}, path("out.fifo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        const pid_t join = testhost::startHostProgram(c.args, dir, dir / "profile");
        ASSERT_GT(join, 0);
        ASSERT_TRUE(waitsToOpenAFifo(join)) << readBytes(dir / "err.txt");
        ::kill(join, SIGINT);
        EXPECT_EQ(exitStatusOf(join), 130) << readBytes(dir / "err.txt");
        const std::string err = readBytes(dir / "err.txt");
        EXPECT_NE(err.find("brasmolinde-host: cancelled; " + c.output + " was not written\n"),
                  std::string::npos)
            << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.fifo")) << "written in place, never replaced";
    }
}

// Whether the process has begun on its FIFO and waits there, its main thread asleep in a
// read, a write or a poll: the FIFO holds nothing for it to read (it reads) or is full (it
// writes), as the test's end of the FIFO, testEnd, shows. False once it has ended or 30
// seconds passed.
bool waitsMidwayOnAFifo(pid_t process, int testEnd, bool itReads) {
    std::vector<std::string> waits = {std::to_string(SYS_read) + " ", std::to_string(SYS_write) + " ",
                                      std::to_string(SYS_ppoll) + " "};
#ifdef SYS_poll
    waits.push_back(std::to_string(SYS_poll) + " ");
#endif
    return pollsUntil(process, [&](const std::string& proc) {
        int queued = -1;
        ::ioctl(testEnd, FIONREAD, &queued);
        const bool fifoWaits = itReads ? queued == 0 : queued >= ::fcntl(testEnd, F_GETPIPE_SZ);
        const std::string call = readBytes(proc + "/syscall");
        return fifoWaits &&
               std::any_of(waits.begin(), waits.end(), [&](auto& w) { return call.starts_with(w); });
    });
}

// The test's writes to a FIFO whose reader has ended fail rather than end the test.
struct SigpipeIgnored {
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~SigpipeIgnored() { std::signal(SIGPIPE, before); }
};

// Ctrl+C did nothing while join read a FIFO whose writer sent part of a drawing and waited,
// nor while it wrote to a FIFO whose reader did not read (the read and write retried when
// interrupted); a reader that went away ended join by SIGPIPE (status 141) without a word.
// Ctrl+C once the reader had been sent part of the drawing said that the output "was not
// written", while the reader had a drawing cut off.
TEST_F(Program, JoinWaitingOnAFifoMidwayEndsAtCtrlCOrWhenTheReaderGoes) {
    // More than a pipe holds, so that writing it waits for the reader.
    std::string big = kBrokenSquare;
    big.insert(big.find("  <g"), "  <!-- " + std::string(256 * 1024, '.') + " -->\n");
    writeBytes(dir / "in.svg", big);
    const SigpipeIgnored sigpipeIgnored;
    enum class Then { ctrlC, readerGoes };
    enum class Over { inputFifo, outputFifo, standardOutputPipe };
    struct Case {
        const char* why;
        Over over;    // what join waits on
        size_t taken; // bytes its reader takes before what then comes
        Then then;
        int status;
        std::string message;
    } cases[] = {
        {"reading, the writer waits", Over::inputFifo, 0, Then::ctrlC, 130,
         "brasmolinde-host: cancelled; " + path("out.svg") + " was not written\n"},
        {"writing, the reader does not read what the FIFO holds", Over::outputFifo, 0, Then::ctrlC, 130,
         "brasmolinde-host: cancelled; " + path("out.fifo") + " received only part of the drawing\n"},
        {"writing, the reader takes some and stops", Over::outputFifo, 1000, Then::ctrlC, 130,
         "brasmolinde-host: cancelled; " + path("out.fifo") + " received only part of the drawing\n"},
        {"writing to a pipe as standard output, the reader takes some and stops", Over::standardOutputPipe,
         1000, Then::ctrlC, 130,
         "brasmolinde-host: cancelled; standard output received only part of the drawing\n"},
        {"writing, the reader goes", Over::outputFifo, 0, Then::readerGoes, 1,
         "brasmolinde-host: cannot write " + path("out.fifo") + ": Broken pipe (write)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        for (const char* fifo : {"in.fifo", "out.fifo"}) {
            std::filesystem::remove(dir / fifo);
            ASSERT_EQ(::mkfifo(path(fifo).c_str(), 0600), 0);
        }
        const bool reads = c.over == Over::inputFifo;
        const std::vector<std::string> args =
            reads ? std::vector<std::string>{"join", path("in.fifo"), "-o", path("out.svg")}
                  : std::vector<std::string>{"join", path("in.svg"), "-o",
                                             c.over == Over::outputFifo ? path("out.fifo") : "-"};
        // The reader of its output is there from the start; the writer of its input comes
        // when it waits to open its input.
        int reader = -1, standardOutput = -1;
        if (c.over == Over::outputFifo) {
            reader = ::open(path("out.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else if (c.over == Over::standardOutputPipe) {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            reader = ends[0];
            standardOutput = ends[1];
        }
        const pid_t join = testhost::startHostProgram(args, dir, dir / "profile", standardOutput);
        if (standardOutput >= 0)
            ::close(standardOutput);
        ASSERT_GT(join, 0);
        int testEnd = reader;
        if (reads) {
            ASSERT_TRUE(waitsToOpenAFifo(join)) << readBytes(dir / "err.txt");
            testEnd = ::open(path("in.fifo").c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(testEnd, 0);
            const std::string part = big.substr(0, big.find("<path"));
            ASSERT_EQ(::write(testEnd, part.data(), part.size()), ssize_t(part.size()));
        }
        ASSERT_TRUE(waitsMidwayOnAFifo(join, testEnd, reads)) << readBytes(dir / "err.txt");
        if (c.taken > 0) {
            std::string taken(c.taken, '\0');
            ASSERT_EQ(::read(testEnd, taken.data(), taken.size()), ssize_t(taken.size()));
            EXPECT_TRUE(taken.starts_with("<svg")) << "the drawing's beginning: " << taken;
        }
        if (c.then == Then::ctrlC) {
            ::kill(join, SIGINT);
        } else {
            ::close(testEnd);
            testEnd = -1;
        }
        EXPECT_EQ(exitStatusOf(join), c.status) << readBytes(dir / "err.txt");
        if (testEnd >= 0)
            ::close(testEnd);
        const std::string err = readBytes(dir / "err.txt");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(err.find("open paths"), std::string::npos) << "nothing is reported as written: " << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.fifo")) << "written in place, never replaced";
    }
}

// A drawing came whole before its bytes were checked: what was plainly no drawing (a NUL
// character, a compressed file's first bytes) was read to its end, or until memory ran out.
TEST_F(Program, AnInputThatIsNoDrawingIsRefusedBeforeItsEnd) {
    writeBytes(dir / "out.svg", "previous output");
    const SigpipeIgnored sigpipeIgnored;
    const std::string fifo = path("in.fifo");
    struct Case {
        const char* why;
        std::string sent; // and the writer waits
        std::string message;
    } cases[] = {
        {"a NUL among the first four bytes", std::string("<\0s\0v\0g\0", 8),
         fifo + ":1:1: not UTF-8 text: only UTF-8 drawings can be read"},
        {"UTF-16 with its byte-order mark", std::string("\xFF\xFE<\0s\0v\0g\0", 10),
         fifo + ":1:1: not UTF-8 text: only UTF-8 drawings can be read"},
        {"a NUL in the first bytes read", std::string("<svg>\n  <g>\0", 12),
         fifo + ":2:6: not well-formed XML: a NUL character"},
        {"a NUL after much text", "<svg>\n<!--" + std::string(300'000, '.') + '\0',
         fifo + ":2:300005: not well-formed XML: a NUL character"},
        {"gzip's first bytes", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10),
         fifo + ": compressed (gzip, as an .svgz drawing is): unpack it first, e.g. with gunzip, and give "
                "the SVG it holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        std::filesystem::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const pid_t join =
            testhost::startHostProgram({"join", fifo, "-o", path("out.svg")}, dir, dir / "profile");
        ASSERT_GT(join, 0);
        ASSERT_TRUE(waitsToOpenAFifo(join)) << readBytes(dir / "err.txt");
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(::write(writer, c.sent.data(), c.sent.size()), ssize_t(c.sent.size()));
        EXPECT_EQ(exitStatusOf(join), 1) << "while the writer still waits";
        ::close(writer);
        const std::string err = readBytes(dir / "err.txt");
        EXPECT_NE(err.find("brasmolinde-host: " + c.message + "\n"), std::string::npos) << err;
        EXPECT_EQ(readBytes(dir / "out.svg"), "previous output");
    }
}

// Runs the program from a shell in dir, the output of shape (a command line in which "{}"
// stands for the program and its arguments) in out.txt and err.txt; the status is of the
// last command of shape.
Outcome runInShell(std::string shape, const std::vector<std::string>& args,
                   const std::filesystem::path& dir) {
    std::string program;
    for (const auto& a : testhost::hostProgramCommand(args, dir / "profile"))
        program += (program.empty() ? "" : " ") + testhost::shellQuoted(a);
    shape.replace(shape.find("{}"), 2, program);
    const std::string command =
        "cd " + testhost::shellQuoted(dir.string()) + " && { " + shape + "; } >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "out.txt"), readBytes(dir / "err.txt")};
}

// join /dev/zero read until memory ran out and said "std::bad_alloc"; so did endless text.
// Run with its address space limited, far below what the machine has but far above what a
// join of a small drawing needs; the sanitizers reserve more address space than that.
TEST_F(Program, EndlessInputIsRefusedAtOnceOrRunsOutOfMemoryInWords) {
    if (testhost::kUnderMemorySanitizer)
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    writeBytes(dir / "out.svg", "previous output");
    struct Case {
        const char* why;
        std::string input;
        std::string message;
    } cases[] = {
        {"zeros: refused at the first bytes", "/dev/zero",
         "brasmolinde-host: /dev/zero:1:1: not UTF-8 text: only UTF-8 drawings can be read\n"},
        {"endless text: memory runs out", "/dev/stdin",
         "brasmolinde-host: /dev/stdin: cannot be read: out of memory\n"},
        // Read whole, but too many elements for the parser: once "not well-formed XML".
        {"a drawing the parser cannot hold", path("elements.svg"),
         "brasmolinde-host: " + path("elements.svg") + ": cannot be read: out of memory\n"},
    };
    {
        std::string elements = "<svg>";
        elements.reserve(size_t(80) << 20);
        while (elements.size() < (size_t(80) << 20))
            elements += "<g/>";
        writeBytes(dir / "elements.svg", elements + "</svg>");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        Outcome r =
            runInShell("yes | (ulimit -v 262144 && exec {})", {"join", c.input, "-o", path("out.svg")}, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(dir / "out.svg"), "previous output");
    }
}

// "-o -" wrote a file named "-", and an input "-" was an unknown option.
TEST_F(Program, DashIsStandardInputOrStandardOutput) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    writeBytes(dir / "notxml.svg", "<svg><g></svg>");
    struct Case {
        const char* why;
        std::string shape;
        std::vector<std::string> args;
        int status;
        std::string out, err; // what the one begins with, what the other holds
    } cases[] = {
        {"the input",
         "{} <in.svg",
         {"join", "-", "-o", path("out.svg")},
         0,
         path("out.svg") + ": open paths 4 -> 0, paths closed 1",
         ""},
        {"the output",
         "{}",
         {"join", path("in.svg"), "-o", "-"},
         0,
         "<svg xmlns=\"http://www.w3.org/2000/svg\"",
         "standard output: open paths 4 -> 0, paths closed 1"},
        {"both, through pipes",
         "cat in.svg | {} | cat",
         {"join", "-", "-o", "-"},
         0,
         "<svg xmlns=\"http://www.w3.org/2000/svg\"",
         "standard output: open paths 4 -> 0, paths closed 1"},
        {"an input that is no drawing",
         "{} <notxml.svg",
         {"join", "-", "-o", "-"},
         1,
         "",
         "brasmolinde-host: standard input:1:11: not well-formed XML: start-end tags mismatch\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        std::filesystem::remove(dir / "out.svg");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--distance", "0.5", "--angle", "100"});
        Outcome r = runInShell(c.shape, args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
        EXPECT_EQ(r.out.empty(), c.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status == 0) {
            const std::string drawing = c.args[3] == "-" ? r.out : readBytes(dir / "out.svg");
            EXPECT_NE(drawing.find("Z\""), std::string::npos) << "the joined square, closed: " << drawing;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "-")) << "no file named -";
    }
}

// Every file under folder, by its path there, with its bytes.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = readBytes(entry.path());
    return files;
}

// With descriptor 0, 1 or 2 closed at start, the pipe that carries Ctrl+C took its number:
// reading standard input waited for Ctrl+C, a drawing for standard output went into that
// pipe while the join said it was written (or, larger than the pipe holds, ended as
// cancelled), and an alert written to a closed standard error was taken for Ctrl+C. The
// shell really closes the descriptors.
TEST_F(Program, StandardStreamsClosedAtStartStayClosed) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    std::string big = kBrokenSquare;
    big.insert(big.find("  <g"), "  <!-- " + std::string(256 * 1024, '.') + " -->\n");
    writeBytes(dir / "big.svg", big);
    struct Refused {
        const char* why;
        std::string closed; // the shell's redirections
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {"standard input as -",
         "<&-",
         {"join", "-", "-o", path("out.svg")},
         "brasmolinde-host: standard input: cannot be read: it is closed\n"},
        {"standard input as /dev/stdin",
         "<&-",
         {"join", "/dev/stdin", "-o", path("out.svg")},
         "brasmolinde-host: /dev/stdin: cannot be read: it is standard input, which is closed\n"},
        {"standard output as /dev/stdout",
         ">&-",
         {"join", path("in.svg"), "-o", "/dev/stdout"},
         "brasmolinde-host: cannot write /dev/stdout: it is standard output, which is closed\n"},
        {"standard output as -, standard input closed too",
         "<&- >&-",
         {"join", path("in.svg"), "-o", "-"},
         "brasmolinde-host: cannot write standard output: it is closed\n"},
        {"the same with more than a pipe holds",
         "<&- >&-",
         {"join", path("big.svg"), "-o", "-"},
         "brasmolinde-host: cannot write standard output: it is closed\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        // A join that waits is ended, not waited for.
        Outcome r = runInShell("timeout -s KILL 60 {} " + c.closed, c.args, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("open paths"), std::string::npos) << "nothing is reported as written: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    }

    // From file to file: the drawing and the preferences files are the usual ones, with no
    // byte of the summary or of an alert (each run starts afresh, so the welcome is shown).
    const std::vector<std::string> join = {"join",          path("in.svg"), "-o",
                                           path("out.svg"), "--profile",    path("profile")};
    std::filesystem::remove_all(dir / "profile");
    Outcome usual = runInShell("{}", join, dir);
    ASSERT_EQ(usual.status, 0) << usual.err;
    ASSERT_NE(usual.err.find("alert: Welcome"), std::string::npos) << usual.err;
    const std::string usualDrawing = readBytes(dir / "out.svg");
    const auto usualPreferences = filesUnder(dir / "profile");
    ASSERT_FALSE(usualPreferences.empty());
    for (const char* closed : {"<&-", ">&-", "2>&-", "<&- >&-", "<&- 2>&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closed);
        std::filesystem::remove_all(dir / "profile");
        std::filesystem::remove(dir / "out.svg");
        Outcome r = runInShell("timeout -s KILL 60 {} " + std::string(closed), join, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readBytes(dir / "out.svg"), usualDrawing);
        EXPECT_EQ(filesUnder(dir / "profile"), usualPreferences);
    }
}

// menus, info and a session's print lost their output on a full or closed standard output
// and exited 0.
TEST_F(Program, OutputThatCannotBeWrittenIsAnError) {
    writeBytes(dir / "print.txt", "start\nprint menus\nquit\n");
    writeBytes(dir / "in.svg", kBrokenSquare);
    writeBytes(dir / "alert.txt",
               "start\nopen in.svg\npanel show\nkey angle ctrl-backspace\ntype angle 500\n"
               "key angle enter\nexpect alert \"The angle setting cannot be more than 180\"\n");
    // Started once before, so that the welcome is not shown again.
    ASSERT_EQ(run({"menus"}).status, 0);
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string message; // after "brasmolinde-host: ", before the reason
    } cases[] = {
        {"menus", {"menus"}, ""},
        {"info", {"info"}, ""},
        {"a session's print", {"session", path("print.txt")}, path("print.txt") + ": line 2: "},
        {"a session's alert line", {"session", path("alert.txt")}, path("alert.txt") + ": line 6: "},
    };
    for (const auto& c : cases) {
        for (const auto& [redirection, reason] :
             {std::pair{">/dev/full", "No space left on device"}, std::pair{">&-", "it is closed"}}) {
            SCOPED_TRACE(std::string(c.why) + " " + redirection);
            Outcome r = runInShell("{} " + std::string(redirection), c.args, dir);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("brasmolinde-host: " + c.message +
                                 "cannot write standard output: " + reason + "\n"),
                      std::string::npos)
                << r.err;
        }
    }
}

// A folder given as the script ran nothing and exited 0; a script that could not be read
// did not say why.
TEST_F(Program, AScriptThatCannotBeReadSaysWhy) {
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string script;
        std::string reason;
    } cases[] = {
        {path("folder"), "it is a folder"},
        {path("missing.txt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = run({"session", c.script});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "brasmolinde-host: cannot read the script " + c.script + ": " + c.reason + "\n");
    }
}

// A NUL in a file name of a session's script cut the name there: "save a.svg<NUL>b.svg"
// wrote a.svg, a file nobody named, and "open" read one.
TEST_F(Program, AFileNameWithANulIsRefused) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    writeBytes(dir / "a.svg", kBrokenSquare);
    const std::string start = "start\n" + testhost::expectAlertStep(testhost::kWelcomeAlert);
    const std::string nul(1, '\0');
    struct Case {
        const char* why;
        std::string script;
        std::string message;
    } cases[] = {
        {"save, quoted", start + "open in.svg\nsave \"b.svg" + nul + "c.svg\"\n",
         "line 4: a file name cannot hold a NUL character"},
        {"save, a bare word", start + "open in.svg\nsave b.svg" + nul + "c.svg\n",
         "line 4: a file name cannot hold a NUL character"},
        {"open", start + "open \"a.svg" + nul + "c.svg\"\nsave b.svg\n",
         "line 3: a file name cannot hold a NUL character"},
        {"start --profile", "start --profile \"" + path("profile") + nul + "x\"\n",
         "line 1: --profile: a file name cannot hold a NUL character"},
        {"start --plugins", "start --plugins \"" + std::string(BRASMOLINDE_PLUGINS_DIR) + nul + "x\"\n",
         "line 1: --plugins: a file name cannot hold a NUL character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(dir / "profile");
        std::filesystem::remove(dir / "b.svg");
        writeBytes(dir / "script.txt", c.script);
        Outcome r = run({"session", path("script.txt")});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(path("script.txt") + ": " + c.message + "\n"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "b.svg"));
    }
}

TEST_F(Program, SessionStepsAndItsFailures) {
    writeBytes(dir / "in.svg", kBrokenSquare);
    const std::string welcome = testhost::expectAlertStep(testhost::kWelcomeAlert);
    writeBytes(dir / "ok.txt", "start\n" + welcome +
                                   "open in.svg\nselect top,right\npanel show\nkey distance ctrl-backspace\n"
                                   "type distance 1\nkey distance enter\nclick Brasmolinde\nprint document\n"
                                   "save joined.svg\nquit\n");
    Outcome ok = run({"session", path("ok.txt")});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("path #right: open, 4 seg points [selected]"), std::string::npos) << ok.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "joined.svg"));

    struct Case {
        std::string script;
        std::string message;
        const char* why;
    } cases[] = {
        {"start\nopen in.svg\n", "line 1: unexpected alert: Welcome", "an alert nobody expected"},
        {"start\n" + welcome + "expect alert \"Hello\"\n", "line 3: expected the alert \"Hello\", but none",
         "a failed expect"},
        {"start\n" + welcome + "click \"No such control\"\n", "line 3: no control \"No such control\"",
         "an unknown control"},
        {"start\n" + welcome + "frobnicate\n", "line 3: unknown step", "an unknown step"},
        {"open in.svg\n", "line 1: the host is not running", "a step before start"},
    };
    for (const auto& c : cases) {
        writeBytes(dir / "bad.txt", c.script);
        std::filesystem::remove_all(dir / "profile");
        Outcome r = run({"session", path("bad.txt")});
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.why << "\n" << r.err;
    }
}

} // namespace
