#pragma once
// The framework's plug-in object and its lifecycle operations. The entry creates it at
// the host's start-up message and deletes it after the shutdown message; each lifecycle
// operation runs the framework's own work and the product's callback in a fixed order.
#include "platform/core/Callback.h"
#include "platform/sdk/SPBasic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hdi::core {

class Dispatcher;

class Plugin {
  public:
    // The one framework plug-in; null before the start-up message and after shutdown.
    static Plugin* instance;

    Plugin(SPPluginRef hostRef, std::string name);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    SPPluginRef hostRef() const { return hostRef_; }
    const std::string& name() const { return name_; }
    // Renames the plug-in here and in the host's list of plug-ins.
    void setName(const std::string& name);

    // Each keeps a clone of the binding and deletes the one it held before.
    void setStartupCallback(const Callback& binding);
    void setPostStartupCallback(const Callback& binding);
    void setPreShutdownCallback(const Callback& binding);
    void setShutdownCallback(const Callback& binding);
    void setMenuUpdateCallback(const Callback& binding);

    Dispatcher* dispatcher() { return dispatcher_.get(); }

    // True from the start of pre-shutdown on: late callbacks (HTTP completions) are dropped.
    bool shuttingDown() const { return shuttingDown_; }

  private:
    friend int32_t pluginStartup(Plugin*);
    friend int32_t pluginPostStartup(Plugin*);
    friend int32_t pluginPreShutdown(Plugin*);
    friend int32_t pluginShutdown(Plugin*);

    SPPluginRef hostRef_;
    std::string name_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<Callback> startup_, postStartup_, preShutdown_, shutdown_;
    bool shuttingDown_ = false;
};

// A new framework plug-in that owns its dispatcher.
Plugin* pluginConstruct(SPPluginRef hostRef, const std::string& name);
// The framework's work first, then the start-up callback. Returns the framework's result.
int32_t pluginStartup(Plugin* plugin);
// The framework's work first, then the post-start-up callback.
int32_t pluginPostStartup(Plugin* plugin);
// The pre-shutdown callback first, then the framework releases its dialogs.
int32_t pluginPreShutdown(Plugin* plugin);
// The shutdown callback first, then the framework's clean-up of menus, dispatcher, suites.
int32_t pluginShutdown(Plugin* plugin);

// One line on the debugger output: "General plugin error: CODE".
void reportGeneralPluginError(int32_t code);

// The calling thread's handle and identifier as the framework records them.
uintptr_t currentThreadHandle();
uint64_t currentThreadId();

} // namespace hdi::core

namespace hdi::pui {
struct UIGlobals;
struct BasePlugin {
    // Non-null once the framework's user-interface layer has its globals.
    static UIGlobals* uiGlobals();
};
} // namespace hdi::pui

namespace hdi::aip {
struct SharedGlobals {
    uintptr_t threadHandle = 0;
    uint64_t threadId = 0;
};
struct BasePlugin {
    static SharedGlobals* sharedGlobals();
};
} // namespace hdi::aip
