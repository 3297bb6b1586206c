/*
 * Runs the plug-in host: one Host per process, reachable through live_, owns the subsystems, the
 * suite registry and the loaded modules. The constructor builds the subsystems and registers their
 * suites, loadModules fills modules_ from the plug-ins folder and the in-process list, and start
 * sends each module its start-up message. quit reverses this, and the destructor calls it. Every
 * message goes through send, which stamps the header and moves the module's phase around the call;
 * requireInOrderChecked reads that phase to refuse suite calls made too early or too late.
 */
#include "host/Host.h"

#include "host/document/DocumentStore.h"
#include "host/modules/Module.h"
#include "host/modules/ModuleFile.h"
#include "host/modules/Pictures.h"
#include "host/modules/PluginsFolder.h"
#include "host/os/Browser.h"
#include "host/os/Clock.h"
#include "host/os/Files.h"
#include "host/os/HostPreferences.h"
#include "host/os/Internet.h"
#include "host/suites/Bridge.h"
#include "host/suites/StringSuites.h"
#include "host/ui/Alerts.h"
#include "host/ui/MenuBar.h"
#include "host/ui/Notifiers.h"
#include "host/ui/Progress.h"
#include "host/ui/WindowSystem.h"
#include "platform/sdk/AINotifier.h"
#include "platform/sdk/SPPlugins.h"

#include <algorithm>
#include <iostream>
#include <pwd.h>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace host {

namespace {

// The request is recorded before the not-found check, so failed acquisitions appear in the record
// too; a missing suite returns kSPSuiteNotFoundError without being reported as misbehaviour.
SPErr acquireSuite(const char* name, int32_t version, const void** suite) {
    return guarded("AcquireSuite", mainThread, [&] {
        require(name && suite, kSPBadParameterError, "null argument");
        *suite = Host::current().suites().acquire(name, version);
        Host::current().record(std::string("acquire ") + name);
        if (!*suite)
            throw Refusal(kSPSuiteNotFoundError,
                          std::string("no suite \"") + name + "\" version " + std::to_string(version), false);
    });
}
SPErr releaseSuite(const char* name, int32_t version) {
    return guarded("ReleaseSuite", mainThread, [&] {
        require(name, kSPBadParameterError, "null name");
        Host::current().record(std::string("release ") + name);
        // The registry counts acquisitions per name and version; a release beyond the acquisitions
        // makes release return false, which is refused as misbehaviour.
        require(Host::current().suites().release(name, version), kSPBadParameterError,
                std::string("released \"") + name + "\" version " + std::to_string(version) +
                    " more often than acquired");
    });
}
SPBasicSuite basicSuiteTable{acquireSuite, releaseSuite};

SPErr getPluginName(SPPluginRef plugin, const char** name) {
    return guarded("GetPluginName", mainThread, plugin, [&] {
        require(name, kSPBadParameterError, "null result pointer");
        // The name handed back points into the module's stored string, not into a copy.
        Module* m = Host::current().moduleOf(plugin);
        require(m, kSPStaleHandleError, "unknown plug-in reference");
        *name = m->name().c_str();
    });
}
SPErr setPluginName(SPPluginRef plugin, const char* name) {
    return guarded("SetPluginName", mainThread, plugin, [&] {
        require(name, kSPBadParameterError, "null name");
        Module* m = Host::current().moduleOf(plugin);
        require(m, kSPStaleHandleError, "unknown plug-in reference");
        m->setName(name);
    });
}
const SPPluginsSuite pluginsSuite{getPluginName, setPluginName};

std::filesystem::path defaultProfile(const HostOptions& o) {
    return o.profileDir.empty() ? std::filesystem::temp_directory_path() / "brasmolinde-host-profile"
                                : o.profileDir;
}
} // namespace

void requireInOrderChecked(CallTag tag, SPPluginRef plugin) {
    // anyThread calls skip every check; the other tags need the main thread and a module phase
    // that allows them.
    if (tag == CallTag::anyThread)
        return;
    const Host* h = Host::currentOrNull();
    if (!h)
        return; // the body refuses a call without a host
    require(h->onMainThread(), kSPOutOfOrderError, "called on a thread other than the host's main thread");
    // The plug-in the call names, else the one whose code runs; a reference the host does
    // not know is left to the body, which refuses it as stale.
    const Module* m = plugin ? h->moduleOf(plugin) : h->runningModule();
    // When neither lookup finds a module, only the thread check has applied.
    if (!m)
        return;
    using Phase = Module::Phase;
    auto refuse = [&](const char* when) {
        throw Refusal(kSPOutOfOrderError,
                      std::string("called ") + when + " of plug-in \"" + m->name() + "\"");
    };
    if (m->phase == Phase::loaded)
        refuse("before the start-up message");
    if (m->phase == Phase::shutDown)
        refuse("after the shutdown message");
    // During the shutdown message, calls tagged afterStartup are refused while other tags still
    // pass; before start-up and after shutdown every checked call is refused.
    if (m->phase == Phase::shuttingDown && tag == CallTag::afterStartup)
        refuse("during the shutdown message");
}

std::string loginName() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    // getpwuid_r works in the caller's 4096-byte buffer; any failure, including a buffer too small
    // for the entry or an unknown user, yields an empty name.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

void Host::setRegistration(std::string userName, std::string organization) {
    options_.userName = std::move(userName);
    options_.organization = std::move(organization);
    record("registration changed");
}

Host::Host(HostOptions options) : options_(std::move(options)) {
    // The check comes first so a second host throws before building anything, and live_ is set
    // only at the end, after every subsystem and suite is in place.
    if (live_)
        throw std::logic_error("another host is live in this process");
    // The profile folder is fixed before the preferences object, which keeps its file under it, is
    // built.
    options_.profileDir = defaultProfile(options_);
    menus_ = std::make_unique<MenuBar>();
    notifiers_ = std::make_unique<Notifiers>();
    preferences_ = std::make_unique<HostPreferences>(options_.profileDir / "Host Preferences");
    alerts_ = std::make_unique<Alerts>();
    progress_ = std::make_unique<Progress>();
    documents_ = std::make_unique<DocumentStore>();
    windows_ = std::make_unique<WindowSystem>();
    pictures_ = std::make_unique<Pictures>();
    browser_ = std::make_unique<Browser>();
    internet_ = std::make_unique<Internet>(options_.network);

    // The subsystems must exist before this point, since each registers its suites into suites_
    // through its own object.
    suites_.add(kSPBasicSuite, kSPBasicSuiteVersion, &basicSuiteTable);
    suites_.add(kSPPluginsSuite, kSPPluginsSuiteVersion, &pluginsSuite);
    registerStringSuites(suites_);
    registerFileSuites(suites_);
    menus_->registerSuites(suites_);
    notifiers_->registerSuites(suites_);
    preferences_->registerSuites(suites_);
    alerts_->registerSuites(suites_);
    documents_->registerSuites(suites_);
    windows_->registerSuites(suites_);
    pictures_->registerSuites(suites_);
    browser_->registerSuites(suites_);
    internet_->registerSuites(suites_);
    registerClockSuite(suites_);
    live_ = this;
}

Host::~Host() {
    try {
        // quit may throw, and a destructor must not let that escape, so any error is dropped here.
        quit();
    } catch (...) {
    }
    // Modules are released here as well, for a host that loaded them but never ran, where quit
    // returns at once.
    modules_.clear();
    live_ = nullptr;
}

void Host::noLiveHost() {
    throw std::logic_error("no live host");
}

SPBasicSuite* Host::basicSuite() {
    return &basicSuiteTable;
}

Module* Host::moduleOf(SPPluginRef ref) const {
    for (const auto& m : modules_)
        if (m->ref() == ref)
            return m.get();
    return nullptr;
}

void Host::misbehaviour(const std::string& what) {
    {
        // Only the push is under the lock; the callback or the error stream runs after it is
        // released.
        std::lock_guard guard(misbehaviourLock_);
        misbehaviours_.push_back(what);
    }
    if (options_.onMisbehaviour)
        options_.onMisbehaviour(what);
    else
        std::cerr << "plug-in misbehaviour: " << what << "\n";
}

void Host::notice(const std::string& what) {
    if (options_.onNotice)
        options_.onNotice(what);
    else
        std::cerr << what << "\n";
}

int32_t Host::send(Module& module, const char* caller, const char* selector, void* message) {
    auto* header = static_cast<SPMessageData*>(message);
    // Every message starts with an SPMessageData header, filled here with the check value, the
    // module's reference and the basic suite.
    header->checkA = kSPValidMessageCheck;
    header->self = module.ref();
    header->basic = &basicSuiteTable;
    std::string event =
        std::string("message ") + (caller ? caller : "(null)") + "/" + (selector ? selector : "(null)");
    // Only a notifier message carries a type, so the cast is made only after the caller is checked
    // to be the notifier caller.
    if (caller && std::string(caller) == kAINotifierCaller && static_cast<AINotifierMessage*>(message)->type)
        event += " " + std::string(static_cast<AINotifierMessage*>(message)->type);
    record(event);
    const bool startup = caller && selector && std::string(caller) == kSPInterfaceCaller &&
                         std::string(selector) == kSPStartupSelector;
    const bool shutdown = caller && selector && std::string(caller) == kSPInterfaceCaller &&
                          std::string(selector) == kSPShutdownSelector;
    // The phase moves to startingUp or shuttingDown before the entry point runs and to started or
    // shutDown after it returns, so suite calls made during the message see the in-between phase.
    if (startup)
        module.phase = Module::Phase::startingUp;
    else if (shutdown)
        module.phase = Module::Phase::shuttingDown;
    RunningModule running(*this, &module);
    const int32_t result = module.entry()(caller, selector, message);
    if (startup)
        module.phase = Module::Phase::started;
    else if (shutdown)
        module.phase = Module::Phase::shutDown;
    return result;
}

void Host::notify(const std::string& type) {
    for (const Subscription& s : notifiers_->subscribersOf(type)) {
        // Each subscriber gets its own zeroed message whose notifier handle is the subscription's
        // id.
        AINotifierMessage message{};
        message.notifier = toHandle<AINotifierHandle>(s.id);
        message.type = s.type.c_str();
        send(*s.owner, kAINotifierCaller, kAINotifySelector, &message);
    }
}

Document& Host::openDocument(const std::filesystem::path& file) {
    Document& d = documents_->open(file);
    // Subscribers are notified only after the document is open and current, so a handler can
    // already reach it.
    notify(kAIDocumentChangedNotifier);
    return d;
}

Document& Host::openDocumentText(std::string_view svg, const std::string& name) {
    Document& d = documents_->openText(svg, name);
    notify(kAIDocumentChangedNotifier);
    return d;
}

void Host::closeDocument(Document& document) {
    documents_->close(document);
    notify(kAIDocumentChangedNotifier);
}

void Host::loadModules() {
    if (loaded_)
        throw std::logic_error("the modules are loaded already");
    // Set before reading anything, so a second call throws even when the first found nothing to
    // load.
    loaded_ = true;
    std::error_code error;
    std::vector<PluginsFolderEntry> entries = readPluginsFolder(options_.pluginsDir, error);
    if (error)
        notice("cannot read the plug-ins folder " + options_.pluginsDir.string() + ": " + error.message());
    for (PluginsFolderEntry& entry : entries) {
        const std::filesystem::path& file = entry.file;
        const std::string skipping = "skipping plug-in " + file.filename().string() + ": ";
        // The checks run in a fixed order, and the first that fails gives the single reason noted
        // for skipping the file.
        if (!entry.unusable.empty()) {
            notice(skipping + "it cannot be examined: " + entry.unusable);
            continue;
        }
        if (!entry.module) {
            notice(skipping + entry.notModule);
            continue;
        }
        ModuleFile& module = *entry.module;
        if (auto why = refusalReason(module.properties)) {
            notice(skipping + *why);
            continue;
        }
        if (!entry.otherCopy.empty()) {
            notice(skipping + entry.otherCopy);
            continue;
        }
        // A Module that cannot be built is noted and skipped without stopping the rest of the
        // folder.
        try {
            for (const std::string& problem : module.resources.problems)
                notice("plug-in " + file.filename().string() + ": " + problem);
            modules_.push_back(
                std::make_unique<Module>(file, module.properties, options_.privateModuleCopies));
            modules_.back()->setResources(std::move(module.resources));
        } catch (const std::exception& e) {
            notice(skipping + e.what());
        }
    }
    // In-process modules come after the folder's, so they get their start-up message last; their
    // property list is made here, and their resources may come from another module file.
    for (const auto& m : options_.inProcessModules) {
        PropertyList list;
        list.kind = 0x53504541; // SPEA
        list.interfaceVersion = 2;
        list.entryName = "PluginMain";
        list.name = m.name;
        modules_.push_back(std::make_unique<Module>(list, m.entry));
        if (!m.resourcesFrom.empty()) {
            try {
                modules_.back()->setResources(inspectModuleFile(m.resourcesFrom).resources);
            } catch (const std::exception& e) {
                notice("no resources for the plug-in " + m.name + ": " + e.what());
            }
        }
    }
}

void Host::start() {
    if (running_)
        throw std::logic_error("the host is already running");
    // running_ is set before the first start-up message, so if a message throws, quit still sends
    // shutdown messages.
    if (!loaded_)
        loadModules();
    running_ = true;
    for (auto& m : modules_) {
        SPMessageData message{};
        send(*m, kSPInterfaceCaller, kSPStartupSelector, &message);
    }
    notify(kAIApplicationStartedNotifier);
}

bool Host::pumpEvents(std::chrono::milliseconds atMost) {
    return internet_->pump(std::chrono::steady_clock::now() + atMost);
}

void Host::quit() {
    if (!running_)
        return;
    // Quitting never waits for the network: what still runs is dropped, never answered.
    internet_->abortAll();
    // The subscribers are collected before the notification, so a plug-in that subscribes while
    // handling it is not counted as told.
    std::set<const Module*> toldOfShutdown;
    for (const Subscription& s : notifiers_->subscribersOf(kAIApplicationShutdownNotifier))
        toldOfShutdown.insert(s.owner);
    notify(kAIApplicationShutdownNotifier);
    // Dialogs are checked per module just before its own shutdown message, so windows closed
    // during an earlier module's shutdown are not reported.
    for (auto& m : modules_) {
        // A plug-in's framework lets its user-interface layer go during the shutdown
        // message, so a plug-in that heard of the shutdown must have let its modal dialogs
        // go by then.
        if (toldOfShutdown.count(m.get()))
            for (const auto& [id, w] : windows_->all())
                if (w.owner == m.get() && w.kind == kOSWindowDialog)
                    misbehaviour("the dialog \"" + w.title + "\" still exists at the shutdown message");
        SPMessageData message{};
        send(*m, kSPInterfaceCaller, kSPShutdownSelector, &message);
    }
    // Leftovers are listed only after every module has had its shutdown message, so they are what
    // the plug-ins kept past it.
    running_ = false;
    leftovers_.clear();
    // Items that open a submenu, and groups the host made or that hang under no item, are left out
    // of the list.
    for (const auto& [id, item] : menus_->allItems())
        if (!item.submenu)
            leftovers_.push_back("menu item \"" + item.text + "\" in " + item.group);
    for (const auto& group : menus_->groups())
        if (group.parentItem && !group.hostMade)
            leftovers_.push_back("menu group \"" + group.name + "\"");
    for (const auto& s : notifiers_->all())
        leftovers_.push_back("notifier " + s.type);
    for (const auto& [id, w] : windows_->all())
        leftovers_.push_back("window \"" + w.title + "\"");
    for (const auto& [name, version, count] : suites_.outstandingList())
        leftovers_.push_back("suite \"" + name + "\" version " + std::to_string(version) + " acquired " +
                             std::to_string(count) + " time(s) more than released");
    // What a plug-in left behind is gone with it; a real host does the same.
    for (auto& m : modules_) {
        // Cleanup comes after the listing, so the leftovers list still names what each plug-in
        // failed to remove itself.
        menus_->removeAllOf(m.get());
        notifiers_->removeAllOf(m.get());
        windows_->removeAllOf(m.get());
        pictures_->removeAllOf(m.get());
        internet_->removeAllOf(m.get());
    }
    modules_.clear();
    // Clearing loaded_ lets a later start load the modules again.
    loaded_ = false;
}

} // namespace host
