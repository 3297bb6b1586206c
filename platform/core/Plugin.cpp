/*
 * Implements the framework's plug-in object and the lifecycle functions the entry calls in turn.
 * Construction creates the user-interface globals, and shutdown drops them. Start-up registers the
 * two application notifiers before the product's callback runs. Shutdown runs the product's
 * callback and then tears down menus, dispatcher, UI globals and suites.
 */
#include "platform/core/Plugin.h"

#include "platform/core/Dispatcher.h"
#include "platform/core/MenuGroup.h"
#include "platform/core/MenuItem.h"
#include "platform/core/SuiteNames.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hdi::pui {
struct UIGlobals {
    bool ready = true;
};
namespace {
// The user-interface layer exists from the framework's start-up to its shutdown.
std::unique_ptr<UIGlobals>& uiLayer() {
    // Starts null. As a function-local static it is built on first use, whatever order other
    // files' statics are initialised in.
    static std::unique_ptr<UIGlobals> globals;
    return globals;
}
} // namespace
UIGlobals* BasePlugin::uiGlobals() {
    return uiLayer().get();
}
} // namespace hdi::pui

namespace hdi::aip {
SharedGlobals* BasePlugin::sharedGlobals() {
    static SharedGlobals globals;
    return &globals;
}
} // namespace hdi::aip

namespace hdi::core {

Plugin* Plugin::instance = nullptr;

namespace {
// The framework's own notifiers: the two application notifiers reach the entry, which
// turns them into the post-start-up and pre-shutdown operations.
struct NoOp {
    void run() {}
};
// Both notifier bindings point at this one object, which lives for the whole program.
NoOp noOp;
} // namespace

// The dispatcher is made here, so every lifecycle function uses dispatcher_ without a null check.
Plugin::Plugin(SPPluginRef hostRef, std::string name)
    : hostRef_(hostRef), name_(std::move(name)), dispatcher_(std::make_unique<Dispatcher>()) {}

Plugin::~Plugin() = default;

void Plugin::setName(const std::string& name) {
    name_ = name;
    if (basicSuite)
        suite<SPPluginsSuite>().SetPluginName(hostRef_, name.c_str());
}

void Plugin::setStartupCallback(const Callback& binding) {
    startup_.reset(binding.clone());
}
void Plugin::setPostStartupCallback(const Callback& binding) {
    postStartup_.reset(binding.clone());
}
void Plugin::setPreShutdownCallback(const Callback& binding) {
    preShutdown_.reset(binding.clone());
}
void Plugin::setShutdownCallback(const Callback& binding) {
    shutdown_.reset(binding.clone());
}
void Plugin::setMenuUpdateCallback(const Callback& binding) {
    dispatcher_->setMenuUpdateCallback(binding);
}

// Only the first call creates the UI globals; a later one before shutdown reuses them.
Plugin* pluginConstruct(SPPluginRef hostRef, const std::string& name) {
    // The user-interface layer comes up with the plug-in, so start-up can record its thread.
    if (!pui::uiLayer())
        pui::uiLayer() = std::make_unique<pui::UIGlobals>();
    return new Plugin(hostRef, name);
}

int32_t pluginStartup(Plugin* plugin) {
    if (!plugin)
        return kSPBadParameterError;
    int32_t result = kSPNoError;
    // If the first add fails, the second is not tried. Either failure gives kSPRefusedError, and
    // the start-up callback still runs.
    auto binding = __Callback<NoOp>(&noOp, &NoOp::run);
    if (!plugin->dispatcher_->addNotifier(kAIApplicationStartedNotifier, binding) ||
        !plugin->dispatcher_->addNotifier(kAIApplicationShutdownNotifier, binding))
        result = kSPRefusedError;
    if (plugin->startup_)
        plugin->startup_->execute();
    return result;
}

int32_t pluginPostStartup(Plugin* plugin) {
    if (!plugin)
        return kSPBadParameterError;
    if (plugin->postStartup_)
        plugin->postStartup_->execute();
    return kSPNoError;
}

int32_t pluginPreShutdown(Plugin* plugin) {
    if (!plugin)
        return kSPBadParameterError;
    // Set before the callback, so anything the callback triggers already sees shuttingDown() true.
    plugin->shuttingDown_ = true;
    if (plugin->preShutdown_)
        plugin->preShutdown_->execute();
    return kSPNoError;
}

int32_t pluginShutdown(Plugin* plugin) {
    if (!plugin)
        return kSPBadParameterError;
    // Set here too, so shutdown's callback sees the flag even when pre-shutdown never ran.
    plugin->shuttingDown_ = true;
    if (plugin->shutdown_)
        plugin->shutdown_->execute();
    removeRemainingMenuItems();
    removeRemainingMenuGroups();
    plugin->dispatcher_->releaseAll();
    pui::uiLayer().reset();
    releaseAllSuites();
    return kSPNoError;
}

void reportGeneralPluginError(int32_t code) {
    // Code -5 gives "General plugin error: -5" and a newline. A host without the debug suite gets
    // nothing, and no exception leaves.
    std::string line = "General plugin error: " + std::to_string(code) + "\n";
    try {
        suite<OSDebugSuite>().OutputDebugText(line.c_str());
    } catch (const SuiteMissing&) {
    }
}

uintptr_t currentThreadHandle() {
    return static_cast<uintptr_t>(pthread_self());
}
uint64_t currentThreadId() {
    // The kernel's thread id through Linux's gettid system call, which differs from the pthread
    // handle above.
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

} // namespace hdi::core
