#pragma once
// The stand-in host: loads the plug-in modules of its plug-ins folder, implements every
// suite, keeps menus, notifiers, documents, its own preferences and the windows, and
// exposes what a person does and sees (the automation interface) to tests and to the
// command-line program. One host is live per process at a time; suite functions reach it
// through Host::current().
#include "host/os/Clock.h"
#include "host/os/Internet.h"
#include "host/suites/SuiteRegistry.h"
#include "platform/sdk/SPBasic.h"

#include <chrono>
#include <optional>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace host {

class MenuBar;
class Notifiers;
class HostPreferences;
class Alerts;
class Progress;
class DocumentStore;
class Module;
class Document;
class WindowSystem;
class Pictures;

// The name of the user this process runs as; "" when the system does not say.
std::string loginName();
class Browser;

struct HostOptions {
    // Every regular file in it is offered as a module; one copy of a plug-in is loaded (see
    // readPluginsFolder).
    std::filesystem::path pluginsDir;
    std::filesystem::path profileDir; // the host's preferences and the user's local data folder
    int32_t majorVersion = 16;
    // The registration data: the user and organisation to which the host is registered.
    std::string userName = loginName();
    std::string organization;
    // Load each module from a private copy, so that every host gets fresh module statics.
    bool privateModuleCopies = false;
    // Modules whose code is linked into this process, loaded after the plug-ins folder's.
    struct InProcessModule {
        std::string name;
        SPPluginMainProc entry;
        // A module file whose resources (version information, pictures) this one carries;
        // empty: none.
        std::filesystem::path resourcesFrom = {};
    };
    std::vector<InProcessModule> inProcessModules;
    // Where the host reports a plug-in's misbehaviour (a stale handle, a call out of
    // order). Tests make it fail the test; the program prints it.
    std::function<void(const std::string&)> onMisbehaviour;
    // Where the host prints its own notices (a refused module).
    std::function<void(const std::string&)> onNotice;
    // The HTTP service (see Internet).
    NetworkOptions network;
    // The date the host's clock gives for today; the real date when unset.
    std::optional<CalendarDate> today;
    // Runs for every address a plug-in hands to the browser (the program shows it).
    std::function<void(const std::string&)> onBrowse;
};

class Host {
  public:
    explicit Host(HostOptions options);
    ~Host(); // quits first when still running
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The live host; throws std::logic_error when there is none. Inline: every suite call
    // asks for it.
    static Host& current() {
        if (!live_)
            noLiveHost();
        return *live_;
    }
    static Host* currentOrNull() { return live_; }

    // Reads the plug-ins folder and loads every module it accepts, one copy of each plug-in;
    // what it skips (an entry it cannot examine, a file that is no module, a module it
    // refuses, another copy) it says in a notice each. start() does it when it has not been
    // done. Throws when modules are loaded already.
    void loadModules();
    // Loads the modules (unless loaded) and sends ("SP Interface", "Startup") to each, then the
    // "AI Application Started Notifier". Throws when already started.
    void start();
    // Sends the "AI Application Shutdown Notifier", then ("SP Interface", "Shutdown") to
    // each module, and unloads them. Does nothing when not running.
    void quit();
    bool running() const { return running_; }

    const HostOptions& options() const { return options_; }
    // Changes the registration data; plug-ins see it at their next query.
    void setRegistration(std::string userName, std::string organization);
    int32_t majorVersion() const { return options_.majorVersion; }

    SuiteRegistry& suites() { return suites_; }
    SPBasicSuite* basicSuite();
    MenuBar& menus() { return *menus_; }
    Notifiers& notifiers() { return *notifiers_; }
    HostPreferences& preferences() { return *preferences_; }
    Alerts& alerts() { return *alerts_; }
    Progress& progress() { return *progress_; }
    DocumentStore& documents() { return *documents_; }
    WindowSystem& windows() { return *windows_; }
    Pictures& pictures() { return *pictures_; }
    Internet& internet() { return *internet_; }
    Browser& browser() { return *browser_; }

    // Pumps the host's event queue: delivers the completions of HTTP requests as they
    // come until no request is pending or the time passes; true when none is pending.
    bool pumpEvents(std::chrono::milliseconds atMost);

    // Modules that were loaded, in load order.
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }
    Module* moduleOf(SPPluginRef ref) const;

    // What a person does with documents: open a drawing (it becomes current), close one.
    // Each sends the "AI Document Changed Notifier". open throws InputError for a drawing
    // that cannot be read; nothing changes then.
    Document& openDocument(const std::filesystem::path& file);
    Document& openDocumentText(std::string_view svg, const std::string& name);
    void closeDocument(Document& document);

    // Sends a message to one module: fills the header and calls PluginMain. The start-up
    // and shutdown messages move the module's phase on.
    int32_t send(Module& module, const char* caller, const char* selector, void* message);
    // Sends a notification of the type to every subscriber.
    void notify(const std::string& type);

    // The module whose code the host is running now (the innermost message or window
    // procedure it delivers), or null while no plug-in code runs. Main thread only.
    Module* runningModule() const { return runningModules_.empty() ? nullptr : runningModules_.back(); }
    // Marks the module's code as running while the object lives (null: the host's own code).
    class RunningModule {
      public:
        RunningModule(Host& host, Module* module) : host_(host) { host_.runningModules_.push_back(module); }
        ~RunningModule() { host_.runningModules_.pop_back(); }
        RunningModule(const RunningModule&) = delete;
        RunningModule& operator=(const RunningModule&) = delete;

      private:
        Host& host_;
    };
    // Whether the caller runs on the host's main thread, the one that made the host.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // May be called from any thread.
    void misbehaviour(const std::string& what);
    void notice(const std::string& what);
    const std::vector<std::string>& misbehaviours() const { return misbehaviours_; }
    // What the plug-ins asked of the host, in order, one short line per request that
    // changes something (suites acquired and released, menus, notifiers, windows, alerts,
    // host preferences written) and per message sent. Tests read the order from it.
    const std::vector<std::string>& events() const { return events_; }
    void record(std::string event) { events_.push_back(std::move(event)); }
    // What the plug-ins still held when their shutdown message returned (menu items,
    // windows, notifiers, suites), one line each; the host then cleans it up itself.
    const std::vector<std::string>& leftoversAtShutdown() const { return leftovers_; }

  private:
    [[noreturn]] static void noLiveHost();
    inline static Host* live_ = nullptr;

    HostOptions options_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<Module*> runningModules_;
    std::mutex misbehaviourLock_;
    bool running_ = false;
    bool loaded_ = false;
    SuiteRegistry suites_;
    std::unique_ptr<MenuBar> menus_;
    std::unique_ptr<Notifiers> notifiers_;
    std::unique_ptr<HostPreferences> preferences_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<Progress> progress_;
    std::unique_ptr<DocumentStore> documents_;
    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<Internet> internet_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::string> misbehaviours_;
    std::vector<std::string> leftovers_;
    std::vector<std::string> events_;
};

} // namespace host
