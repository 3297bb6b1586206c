// brasmolinde-host join: open a drawing, select, set the panel's fields, run a command
// from the menu, save, quit — as a person does it in the host.
#include "host/document/Document.h"
#include "host/document/DocumentStore.h"
#include "host/programs/CommandLine.h"
#include "host/programs/Person.h"
#include "host/programs/Programs.h"
#include "host/svg/InputError.h"
#include "host/ui/Alerts.h"
#include "host/ui/Progress.h"
#include "host/ui/WindowSystem.h"
#include "platform/sdk/AIMenu.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace host {

namespace {

// Set by onInterrupt, then read by the progress's cancelSource and by the checks after the command
// and after failed reads and writes. A volatile sig_atomic_t is the type a signal handler may
// write.
volatile std::sig_atomic_t interrupted = 0;
// The self-pipe of Ctrl+C: readable from the first Ctrl+C on, so that the host's waits on
// files, which watch it, end even when it comes just before they begin.
int interruptPipe[2] = {-1, -1};
// errno is saved and restored because write() in the handler may change it while the interrupted
// code is about to read it. The result of write() is ignored: if the nonblocking pipe is already
// full, it is already readable, which is all the waits need.
void onInterrupt(int) {
    const int saved = errno;
    interrupted = 1;
    [[maybe_unused]] const ssize_t told = ::write(interruptPipe[1], "", 1);
    errno = saved;
}

// A field left unset keeps what the panel already shows. Without --select everything is selected,
// and without --command the command is "brasmolinde".
struct JoinOptions {
    std::filesystem::path input, output;
    std::string select = "all";
    std::string command = "brasmolinde";
    std::optional<std::string> distance, angle, smooth, straight;
};

const PluginCommand* commandNamed(const std::string& name) {
    for (const PluginCommand& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Takes only digits and points, with at least one digit. "12", "0.5" and ".5" pass; "", ".", "-1"
// and "1e3" fail.
bool plainNumber(const std::string& text) {
    if (text.empty())
        return false;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.')
            return false;
    }
    return digit;
}

// args are the words parseCommonOptions left over.
JoinOptions parseJoin(const std::vector<std::string>& args) {
    JoinOptions o;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            return args[++i];
        };
        auto number = [&]() {
            std::string v = value();
            if (!plainNumber(v))
                throw UsageError(a + " takes a number written with digits and at most one point, not \"" + v +
                                 "\"");
            return v;
        };
        // DocumentStore::kStandardStream is let through as a positional word, and so is any word
        // that does not start with '-'. Any other word starting with '-' that no branch takes is
        // refused.
        if (a == "-o" || a == "--output")
            o.output = value();
        else if (a == "--select")
            o.select = value();
        else if (a == "--command")
            o.command = value();
        else if (a == "--distance")
            o.distance = number();
        else if (a == "--angle")
            o.angle = number();
        else if (a == "--smooth")
            o.smooth = number();
        else if (a == "--straight")
            o.straight = number();
        else if (!a.empty() && a[0] == '-' && a != DocumentStore::kStandardStream)
            throw UsageError("unknown option " + a);
        else
            positional.push_back(a);
    }
    // Exactly one input drawing is needed, and -o is required.
    if (positional.size() != 1)
        throw UsageError(positional.empty() ? "join needs the input drawing"
                                            : "join takes one input drawing");
    o.input = positional[0];
    if (o.output.empty())
        throw UsageError("join needs -o OUT.svg");
    // Checked here so that runJoin can dereference commandNamed(o.command) without a null check.
    if (!commandNamed(o.command))
        throw UsageError("--command is brasmolinde or assimilate, not \"" + o.command + "\"");
    return o;
}

// The host's progress display as a bar on a terminal.
class ProgressBar {
  public:
    // enabled is whether standard error is a terminal. When it is false, draw does nothing.
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    void draw(const Progress& p) {
        if (!enabled_)
            return;
        // When the progress is hidden, a drawn bar is erased with a carriage return and ESC[K
        // (clear to end of line), so later messages start on a clean line.
        if (!p.visible()) {
            if (drawn_)
                std::fprintf(stderr, "\r\033[K");
            drawn_ = false;
            return;
        }
        auto now = std::chrono::steady_clock::now();
        // Redraws at most once every 50 ms. The state where current equals maximum is always
        // drawn, so a finished task shows 100%.
        if (drawn_ && now - last_ < std::chrono::milliseconds(50) && p.current() != p.maximum())
            return;
        last_ = now;
        drawn_ = true;
        const int width = 30;
        // For example, current 7 of maximum 20 gives share 0.35 and filled int(10.5) = 10: ten
        // '#', twenty '.', " 35%". When maximum is 0, the bar is empty at 0%.
        double share = p.maximum() > 0 ? double(p.current()) / p.maximum() : 0;
        int filled = int(share * width);
        std::fprintf(stderr, "\r\033[K%s [%s%s] %3d%%", p.text().c_str(),
                     std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), '.').c_str(), int(share * 100));
        std::fflush(stderr);
    }

  private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_;
};

} // namespace

// Counts live art of kind path by whether it is closed. Paths whose parent is a compound path are
// skipped, and the compound path itself is not of kind path, so compound paths add nothing to
// either count.
PathCounts countPaths(const Document& d) {
    PathCounts counts;
    for (ArtId id = 0; id < d.artCount(); ++id) {
        if (!d.isLive(id))
            continue;
        const Art& art = d.art(id);
        if (art.kind != ArtKind::path)
            continue;
        if (art.parent != kNoArt && d.art(art.parent).kind == ArtKind::compoundPath)
            continue;
        (art.closed ? counts.closed : counts.open) += 1;
    }
    return counts;
}

// Runs in order: parse, build the host, install the Ctrl+C handling, start, open, select, count,
// fill in the fields, run the command, count, save and summarise. Returns 0 on success, 1 on
// failure and 130 on a cancel.
int runJoin(const std::vector<std::string>& args, const CommonOptions& common) {
    JoinOptions o = parseJoin(args);
    auto started = std::chrono::steady_clock::now();

    HostOptions options = hostOptionsFrom(common);
    // A batch job: its host offers no network, so no update check is sent.
    options.network.offered = false;
    Host h(options);
    h.alerts().onAlert = [](const Alert& a) { std::cerr << "alert: " << a.message << "\n"; };
    ProgressBar bar(isatty(STDERR_FILENO) != 0);
    h.progress().onChange = [&](Progress& p) { bar.draw(p); };
    h.progress().cancelSource = [] { return interrupted != 0; };
    // Created only once and before the handler is installed, so every Ctrl+C can mark it. Being
    // nonblocking keeps the handler's write from blocking; close-on-exec keeps it out of programs
    // the host starts.
    if (interruptPipe[0] < 0 && ::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    // The document store's waits on files also watch this read end, so a Ctrl+C ends them.
    h.documents().cancel.fd = interruptPipe[0];
    // sa_flags stays zero, so without SA_RESTART a blocking system call that Ctrl+C interrupts
    // returns EINTR instead of resuming.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    const bool toStandardOutput = o.output.native() == DocumentStore::kStandardStream;
    const std::string outputName = toStandardOutput ? DocumentStore::kStandardOutputName : o.output.string();
    // Ctrl+C cancels and the drawing is not written, also while the host waits on a FIFO or
    // a pipe (input or output) to be opened, to give bytes or to take them. What its reader
    // was sent before cannot be taken back: that is said instead.
    auto cancelled = [&](bool partlySent = false) {
        // 130 is 128 plus SIGINT's number 2, the status a shell reports for a program ended by
        // Ctrl+C. The host is quit before returning.
        std::cerr << "brasmolinde-host: cancelled; " << outputName
                  << (partlySent ? " received only part of the drawing\n" : " was not written\n");
        h.quit();
        return 130;
    };

    h.start();
    // The panel, found by its title, is taken as the sign that the plug-in started.
    if (!h.windows().find(kPanelTitle)) {
        std::cerr << "brasmolinde-host: the plug-in did not start (is Brasmolinde.aip in "
                  << options.pluginsDir.string() << "?)\n";
        return 1;
    }
    Document* document = nullptr;
    try {
        document = &h.openDocument(o.input);
    } catch (const Cancelled&) {
        return cancelled();
    } catch (const InputError& e) {
        // An input error that comes during a Ctrl+C is treated as the cancel cutting the read
        // short: it is reported as a cancel, not with its own message.
        if (interrupted)
            return cancelled();
        std::cerr << "brasmolinde-host: " << e.what() << "\n";
        return 1;
    }
    try {
        selectAsPerson(*document, o.select);
    } catch (const PersonError& e) {
        throw UsageError(std::string("--select: ") + e.what());
    }
    // Counted after the selection and before the command, so the summary shows the command's
    // change.
    PathCounts before = countPaths(*document);

    showPanel(h, true);
    // Each pair refers to JoinOptions' optional, not a copy, and follows kPanelFields' order, so
    // values are entered distance first.
    const std::pair<const char*, const std::optional<std::string>&> fields[] = {
        {"distance", o.distance}, {"angle", o.angle}, {"smooth", o.smooth}, {"straight", o.straight}};
    for (const auto& [name, text] : fields) {
        if (!text)
            continue;
        try {
            enterFieldText(h, name, *text);
        } catch (const PersonError& e) {
            throw UsageError(e.what()); // a value the field cannot hold
        }
    }

    chooseMenuItem(h, kCommandMenuGroup, commandNamed(o.command)->menuItem);
    // A Ctrl+C while the command ran leaves the drawing possibly half-changed. It is checked
    // before saving, so nothing is written.
    if (interrupted)
        return cancelled();
    PathCounts after = countPaths(*document);
    try {
        h.documents().save(*document, o.output);
    } catch (const Cancelled& c) {
        return cancelled(c.partlySent());
    } catch (const std::bad_alloc&) {
        std::cerr << "brasmolinde-host: cannot write " << outputName << ": out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        if (interrupted)
            return cancelled();
        std::cerr << "brasmolinde-host: " << e.what() << "\n";
        return 1;
    }
    // The parameters in effect: what the panel's fields show after the command read them.
    std::string parameters;
    // Builds, for example, "distance 5, angle 30, smooth 2, straight 1" from what each field shows
    // after the command, including fields the options did not set.
    for (const LabelledField& field : kPanelFields)
        parameters += std::string(parameters.empty() ? "" : ", ") + field.name + " " +
                      h.windows().control(panelField(h, field.name)).text;
    h.quit();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // When fewer paths are closed after than before, 0 is reported rather than letting the size_t
    // subtraction wrap around.
    size_t closedNow = after.closed > before.closed ? after.closed - before.closed : 0;
    // A drawing written to standard output must not end in the summary.
    struct stat out {
    }, written{};
    // Also catches an -o that is standard output under another name, such as /dev/stdout or the
    // file stdout is redirected to, by comparing device and inode. The summary then goes to
    // standard error.
    const bool toStdout =
        toStandardOutput || (::fstat(STDOUT_FILENO, &out) == 0 && ::stat(o.output.c_str(), &written) == 0 &&
                             out.st_dev == written.st_dev && out.st_ino == written.st_ino);
    std::fprintf(toStdout ? stderr : stdout, "%s: open paths %zu -> %zu, paths closed %zu (%s), %.3f s\n",
                 outputName.c_str(), before.open, after.open, closedNow, parameters.c_str(), seconds);
    return 0;
}

} // namespace host
