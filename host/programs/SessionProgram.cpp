// brasmolinde-host session SCRIPT: a line-based script of what a person does in the host,
// for reproducing and testing any scenario.
#include "host/document/Document.h"
#include "host/document/DocumentStore.h"
#include "host/os/Browser.h"
#include "host/os/HostPreferences.h"
#include "host/os/StandardStreams.h"
#include "host/programs/CommandLine.h"
#include "host/programs/Person.h"
#include "host/programs/Programs.h"
#include "host/programs/StandardOutput.h"
#include "host/svg/InputError.h"
#include "host/ui/Alerts.h"
#include "host/ui/MenuBar.h"
#include "host/ui/WindowSystem.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A script line can carry a NUL byte into a word, raw or after a backslash; resolve refuses such a
// file name with this text.
constexpr const char* kNulInFileName = "a file name cannot hold a NUL character";

// Stops the script: the line and what went wrong.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Words separated by blanks; "double quotes" group words, with \n (line feed), \t, \"
// and \\ inside them.
std::vector<std::string> words(const std::string& line, size_t number) {
    // Splits one script line: `open "my file.svg"` gives ["open", "my file.svg"], and `type days
    // "a\"b"` gives ["type", "days", "a\"b"] with the backslash gone; a quoted "" gives an empty
    // word.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character, turning n and t into line feed and tab and
                // keeping any other as is, so \x gives x; a backslash that ends the line is kept,
                // and the quote then counts as unterminated.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed)
                throw ScriptError("line " + std::to_string(number) + ": unterminated quote");
        } else {
            // An unquoted word runs to the next blank or tab, so a quote inside it, as in a"b,
            // stays part of the word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

// One script run: the script's lines, the host it starts, and the queues of alerts and browser
// addresses that expect steps must consume in the order they came.
class Session {
  public:
    Session(const CommonOptions& common, std::filesystem::path base)
        : common_(common), base_(std::move(base)) {}
    // A script that fails while the host runs still quits it here, as a ScriptError unwinds out of
    // run.
    ~Session() {
        if (host_)
            host_->quit();
    }

    // All lines are split first, so that a dialog's loop entered from inside a step can keep
    // reading later lines through next_; once the last step has run, an alert or address no expect
    // step consumed fails the script.
    void run(const std::string& script) {
        std::istringstream text(script);
        for (std::string line; std::getline(text, line);)
            lines_.push_back(line);
        while (runNextStep()) {
        }
        requireNoPendingAlert();
        requireNoPendingBrowser();
    }

  private:
    // Runs the script's next step; false at its end. A modal dialog's loop runs the steps
    // that follow through this too.
    bool runNextStep() {
        // next_ is raised before it is used, so line numbers start at 1 and number 1 reads
        // lines_[0]; blank lines and lines whose first word begins with # are skipped without
        // becoming line_.
        while (next_ < lines_.size()) {
            size_t number = ++next_;
            std::string line = lines_[number - 1];
            // Scripts with CRLF line ends split the same as LF ones.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            auto w = words(line, number);
            if (w.empty() || w[0][0] == '#')
                continue;
            line_ = number;
            // Every step but expect first needs the alert queue empty, so an alert shown by a step
            // has to be expected by the steps right after it.
            if (w[0] != "expect")
                requireNoPendingAlert();
            // ScriptError and StartRefused pass through as they are; any other exception from a
            // step, such as an arity usage error, becomes a ScriptError naming this line. A failed
            // print of an alert is raised only after the step has returned, because the alert
            // callback records it instead of throwing.
            try {
                step(w);
                if (outputFailure_) {
                    const std::string why = *outputFailure_;
                    outputFailure_.reset();
                    fail(why);
                }
            } catch (const ScriptError&) {
                throw;
            } catch (const StartRefused&) {
                throw;
            } catch (const std::exception& e) {
                fail(e.what());
            }
            // Steps run from inside a dialog's loop reach this while the dialog is still open, so
            // nothing is thrown there; the step that opened the dialog throws the recorded failure
            // once the dialog has closed.
            rethrowModalFailure();
            return true;
        }
        return false;
    }

    // The person's next action inside a modal dialog: the script's next step. What stops
    // the script there ends the dialog and is reported once its loop has returned.
    bool nextModalAction() {
        // Once a failure is recorded, every later call returns false, and the dialog's loop gets
        // no more steps. A ScriptError from a nested step is stored rather than thrown, and
        // running out of lines while the dialog is open is stored as a failure too.
        if (modalFailure_)
            return false;
        try {
            if (runNextStep())
                return true;
            uint64_t dialog = host_ ? host_->windows().modalDialog() : 0;
            modalFailure_ =
                ScriptError("the script ended while the dialog \"" +
                            (dialog ? host_->windows().window(dialog).title : std::string()) + "\" is open");
        } catch (const ScriptError& e) {
            modalFailure_ = e;
        }
        return false;
    }

    // The failure is cleared before it is thrown, so it is reported once; a host that is gone
    // counts as having no dialog open.
    void rethrowModalFailure() {
        if (modalFailure_ && (!host_ || host_->windows().modalDialog() == 0)) {
            ScriptError e = *modalFailure_;
            modalFailure_.reset();
            throw e;
        }
    }

    // Each address handed to the browser must be matched by an expect browser step; the first one
    // left over fails the script with the line that caused it.
    void requireNoPendingBrowser() {
        if (!browsed_.empty())
            throw ScriptError("line " + std::to_string(browsed_.front().line) +
                              ": unexpected browser: " + browsed_.front().message);
    }

    // Steps that need the host with no modal dialog open.
    void requireNoDialog(const std::string& verb) {
        // Checked only while a host runs; without one, the step's own host() call reports that the
        // host is not running.
        if (host_ && host_->windows().modalDialog())
            fail("cannot " + verb + " while the dialog \"" +
                 host_->windows().window(host_->windows().modalDialog()).title + "\" is open");
    }

    // The open modal dialog.
    uint64_t dialog() {
        uint64_t id = host().windows().modalDialog();
        if (!id)
            fail("no dialog is open");
        return id;
    }

    // A field by its name: the dialog's "days" or one of the panel's.
    uint64_t field(const std::string& name) {
        // The days field exists only in a dialog and is found as the field beside its label there;
        // every other name is looked up in the panel.
        if (name == kDaysField.name) {
            uint64_t id = host().windows().fieldBeside(dialog(), kDaysField.label, kDaysField.side);
            if (!id)
                fail("the dialog has no days field");
            return id;
        }
        return panelField(host(), name);
    }

    // A control of the open dialog, or of the panel when no dialog is open.
    uint64_t control(const std::string& name) {
        // While a dialog is open, names resolve only in that dialog (days again through field),
        // never in the panel behind it.
        if (uint64_t d = host().windows().modalDialog()) {
            uint64_t id = name == kDaysField.name ? field(name) : host().windows().findControl(d, name);
            if (!id)
                fail("no control \"" + name + "\" in the dialog \"" + host().windows().window(d).title +
                     "\"");
            return id;
        }
        return panelControl(host(), name);
    }

    // Messages read "line N: what", where N is line_, the step started last.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError("line " + std::to_string(line_) + ": " + what);
    }

    void requireNoPendingAlert() {
        if (!pending_.empty())
            throw ScriptError("line " + std::to_string(pending_.front().line) +
                              ": unexpected alert: " + pending_.front().message);
    }

    Host& host() {
        if (!host_)
            fail("the host is not running (start it first)");
        return *host_;
    }

    Document& document() {
        Document* d = host().documents().current();
        if (!d)
            fail("no document is open");
        return *d;
    }

    // A file the script names; a NUL would end its name early, at a file nobody named.
    std::filesystem::path resolve(const std::string& file) const {
        if (file.find('\0') != std::string::npos)
            fail(kNulInFileName);
        std::filesystem::path p(file);
        return p.is_absolute() ? p : base_ / p;
    }

    // Throws a plain runtime_error, which runNextStep turns into a ScriptError that carries the
    // line.
    static void arity(const std::vector<std::string>& w, size_t n, const char* usage) {
        if (w.size() != n)
            throw std::runtime_error(std::string("usage: ") + usage);
    }

    void step(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        // The options after start are parsed onto a copy of the command's common options, so each
        // start begins from the command line's values. The callbacks are set before
        // host_->start(), so alerts, browser openings and dialogs raised during start-up are
        // already recorded and scripted.
        if (verb == "start") {
            if (host_)
                fail("the host is running already");
            CommonOptions options = common_;
            parseCommonOptions({w.begin() + 1, w.end()}, options);
            HostOptions h = hostOptionsFrom(options);
            host_ = std::make_unique<Host>(h);
            host_->alerts().onAlert = [this](const Alert& a) {
                try {
                    printOnStandardOutput("alert: " + a.message + "\n");
                } catch (const std::runtime_error& e) {
                    // Reported once the step that showed the alert has returned.
                    if (!outputFailure_)
                        outputFailure_ = e.what();
                }
                // The alert is queued even when printing it failed, tagged with the step's line,
                // so an expect step can still match it.
                pending_.push_back({a.message, line_});
            };
            host_->browser().onOpen = [this](const std::string& address) {
                browsed_.push_back({address, line_});
            };
            // Lets the host's modal loop pull the script's following steps as the person's
            // actions.
            host_->windows().nextModalAction = [this] { return nextModalAction(); };
            host_->start();
        } else if (verb == "wait") {
            if (w.size() > 2)
                fail("usage: wait [SECONDS]");
            // Waits 10 seconds when no number is given. The number must parse whole and lie from 0
            // to 3600; !(seconds >= 0) also refuses NaN, and inf fails the upper bound.
            double seconds = 10;
            if (w.size() == 2) {
                auto [end, error] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seconds);
                if (error != std::errc() || end != w[1].data() + w[1].size() || !(seconds >= 0) ||
                    seconds > 3600)
                    fail("wait takes a number of seconds from 0 to 3600, not \"" + w[1] + "\"");
            }
            // Converting to int64_t truncates: 1.5 pumps events for 1500 ms, and 0.0009 for 0 ms.
            host().pumpEvents(std::chrono::milliseconds(int64_t(seconds * 1000)));
        } else if (verb == "open") {
            arity(w, 2, "open FILE");
            requireNoDialog("open");
            host().openDocument(resolve(w[1]));
        } else if (verb == "select") {
            arity(w, 2, "select all|none|ID,ID...");
            requireNoDialog("select");
            selectAsPerson(document(), w[1]);
        } else if (verb == "menu") {
            arity(w, 3, "menu GROUP TEXT");
            requireNoDialog("choose a menu item");
            chooseMenuItem(host(), w[1], w[2]);
        } else if (verb == "panel") {
            arity(w, 2, "panel show|hide");
            requireNoDialog("show or hide the panel");
            if (w[1] != "show" && w[1] != "hide")
                fail("panel show or panel hide");
            showPanel(host(), w[1] == "show");
        } else if (verb == "type" || verb == "paste") {
            arity(w, 3, "type|paste FIELD TEXT");
            // No dialog check here: field picks the dialog's days field or a panel field by name.
            uint64_t field = this->field(w[1]);
            auto r =
                verb == "type" ? host().windows().typeText(field, w[2]) : host().windows().paste(field, w[2]);
            requireDone(r, verb + " into " + w[1]);
        } else if (verb == "key" && w.size() == 3 && w[1] == "dialog") {
            if (w[2] != "enter" && w[2] != "escape")
                fail("usage: key dialog enter|escape");
            auto r = host().windows().pressDialogKey(dialog(), w[2] == "enter" ? keys::enter : keys::escape);
            requireDone(r, "key " + w[2] + " in the dialog");
        } else if (verb == "key") {
            arity(w, 3, "key FIELD enter|tab|backspace|ctrl-backspace");
            static const std::map<std::string, const char*> named = {{"enter", keys::enter},
                                                                     {"tab", keys::tab},
                                                                     {"backspace", keys::backspace},
                                                                     {"ctrl-backspace", keys::ctrlBackspace}};
            auto key = named.find(w[2]);
            if (key == named.end())
                fail("unknown key \"" + w[2] + "\"");
            auto r = host().windows().type(field(w[1]), key->second);
            requireDone(r, "key " + w[2] + " in " + w[1]);
        } else if (verb == "click") {
            if (w.size() < 2)
                fail("usage: click CONTROL [alt|shift|ctrl]...");
            static const std::map<std::string, int32_t> modifierKeys = {
                {"shift", kOSModifierShift}, {"alt", kOSModifierAlt}, {"ctrl", kOSModifierCtrl}};
            // The modifiers are OR-ed into one mask, so repeating one, as in shift shift, changes
            // nothing.
            int32_t held = 0;
            for (size_t i = 2; i < w.size(); ++i) {
                auto key = modifierKeys.find(w[i]);
                if (key == modifierKeys.end())
                    fail("unknown modifier key \"" + w[i] + "\" (alt, shift, ctrl)");
                held |= key->second;
            }
            auto r = host().windows().click(control(w[1]), held);
            requireDone(r, verb + " " + w[1]);
        } else if (verb == "double-click") {
            arity(w, 2, "double-click CONTROL");
            auto r = host().windows().doubleClick(control(w[1]));
            requireDone(r, verb + " " + w[1]);
        } else if (verb == "expect" && w.size() == 3 && w[1] == "browser") {
            if (browsed_.empty())
                fail("expected the browser to open \"" + w[2] + "\", but nothing was handed to it");
            if (browsed_.front().message != w[2])
                fail("expected the browser to open \"" + w[2] + "\", but \"" + browsed_.front().message +
                     "\" was handed to it");
            browsed_.pop_front();
        } else if (verb == "expect") {
            if (w.size() != 3 || w[1] != "alert")
                fail("usage: expect alert|browser TEXT");
            // Alerts are matched like browser addresses: the oldest first, and the whole text must
            // be equal.
            if (pending_.empty())
                fail("expected the alert \"" + w[2] + "\", but none was shown");
            if (pending_.front().message != w[2])
                fail("expected the alert \"" + w[2] + "\", but \"" + pending_.front().message +
                     "\" was shown");
            pending_.pop_front();
        } else if (verb == "print") {
            arity(w, 2, "print menus|panel|dialog|alerts|document|preferences");
            print(w[1]);
        } else if (verb == "save") {
            arity(w, 2, "save FILE");
            requireNoDialog("save");
            host().documents().save(document(), resolve(w[1]));
        } else if (verb == "close") {
            arity(w, 1, "close");
            requireNoDialog("close");
            host().closeDocument(document());
        } else if (verb == "registration") {
            arity(w, 3, "registration NAME ORGANISATION");
            requireUtf8(w[1], "registration: the NAME");
            requireUtf8(w[2], "registration: the ORGANISATION");
            host().setRegistration(w[1], w[2]);
        } else if (verb == "quit") {
            arity(w, 1, "quit");
            requireNoDialog("quit");
            host().quit();
            // host_ is reset after quit, so the destructor does not quit it again and a later
            // start is allowed; any address still unmatched then fails the script.
            host_.reset();
            requireNoPendingBrowser();
        } else {
            fail("unknown step \"" + verb + "\"");
        }
    }

    void print(const std::string& what) {
        std::ostringstream out;
        describe(what, out);
        printOnStandardOutput(out.str());
    }

    void describe(const std::string& what, std::ostream& out) {
        if (what == "menus") {
            out << host().menus().describe();
        } else if (what == "panel") {
            Window* panel = host().windows().find(kPanelTitle);
            if (!panel)
                fail("the plug-in's panel is not there");
            out << host().windows().describe(panel->id);
        } else if (what == "dialog") {
            out << host().windows().describe(dialog());
        } else if (what == "alerts") {
            for (const auto& a : host().alerts().transcript())
                out << a.title << ": " << a.message << "\n";
        } else if (what == "document") {
            Document& d = document();
            PathCounts c = countPaths(d);
            out << d.summary() << "\nopen paths " << c.open << ", closed paths " << c.closed << "\n"
                << d.outline();
        } else if (what == "preferences") {
            for (const auto& [key, value] : host().preferences().all())
                out << "host: " << key.first << "/" << key.second << " = " << value << "\n";
            // After the host's own keys comes the plug-in's preferences file from the profile
            // folder, with carriage returns removed so the printout is the same whatever its line
            // ends.
            auto file = host().options().profileDir / kPluginPreferencesFile;
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                out << "(no preferences file)\n";
                return;
            }
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string shown;
            for (char c : text)
                if (c != '\r')
                    shown += c;
            out << shown << "\n";
        } else {
            fail("print menus, panel, dialog, alerts, document or preferences");
        }
    }

    // Shared by alerts and browser addresses: the text and the script line that was running when
    // it came.
    struct PendingAlert {
        std::string message;
        size_t line;
    };
    CommonOptions common_;
    std::filesystem::path base_;
    std::unique_ptr<Host> host_;
    std::deque<PendingAlert> pending_;
    std::deque<PendingAlert> browsed_; // addresses handed to the browser, not yet expected
    std::vector<std::string> lines_;
    size_t next_ = 0; // the index of the script's next line
    // A failure from inside a dialog's loop, held until the dialog has closed.
    std::optional<ScriptError> modalFailure_;
    // The first line of the transcript (an alert) that could not be written.
    std::optional<std::string> outputFailure_;
    // The line of the step running now; it is stamped on alerts and addresses and used by fail.
    size_t line_ = 0;
};

// The script's bytes into text: "" when they were read, else why they could not be.
std::string readScript(const std::string& file, std::string& text) {
    // A folder or a closed standard stream is named as such before opening; when stat fails, open
    // gives the reason. The read retries on EINTR and stops at end of file or at another error,
    // and that errno is kept before close can change it.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return "it is a folder";
        if (const char* stream = closedStandardStreamOf(info))
            return std::string("it is ") + stream + ", which is closed";
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    char buffer[64 * 1024];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    }
    const int error = errno;
    ::close(fd);
    // n is 0 only at end of file, so any other way out of the loop returns the read error.
    return n == 0 ? std::string() : std::strerror(error);
}

} // namespace

// Exit status 1 for an unreadable script or a failed step; a usage error or StartRefused
// propagates to main, which answers with 2.
int runSession(const std::vector<std::string>& args, const CommonOptions& common) {
    if (args.size() != 1)
        throw UsageError("session takes one script file");
    std::string script;
    if (const std::string why = readScript(args[0], script); !why.empty()) {
        std::cerr << "brasmolinde-host: cannot read the script " << args[0] << ": " << why << "\n";
        return 1;
    }
    try {
        // Relative names in the script are resolved against the script's own folder, not the
        // working directory.
        Session session(common, std::filesystem::absolute(args[0]).parent_path());
        session.run(script);
    } catch (const ScriptError& e) {
        std::cerr << "brasmolinde-host: " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace host
