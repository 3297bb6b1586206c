/*
 * Routes host messages to the plug-in's bindings. A message whose caller and selector are in the
 * fixed table gets a type code from lookUpMessageType and goes to dispatchTyped, which finds the
 * menu item or notifier handle in the message and runs the callback stored for it. Any other pair
 * goes to dispatchCustom, which runs the handler registered for it with addHandler. Bindings are
 * kept as clones the dispatcher owns, so callers' originals may be destroyed after registering.
 * releaseAll, which the destructor also runs, ends the host notifier subscriptions and empties
 * every map.
 */
#include "platform/core/Dispatcher.h"

#include "platform/core/Notifier.h"
#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

namespace {
struct TableEntry {
    const char* caller;
    const char* selector;
    int32_t type;
};
constexpr TableEntry kMessageTable[] = {
    {kAIMenuCaller, kAIMenuGoSelector, kMenuGoMessage},
    {kAIMenuCaller, kAIMenuUpdateSelector, kMenuUpdateMessage},
    {kAINotifierCaller, kAINotifySelector, kNotifyMessage},
};
} // namespace

// A value outside the three cases gives empty text, which addNotifier refuses, so registerNotifier
// then returns false.
std::string notifierTypeName(NotifierType type) {
    switch (type) {
    case kApplicationStartedNotifierType:
        return kAIApplicationStartedNotifier;
    case kApplicationShutdownNotifierType:
        return kAIApplicationShutdownNotifier;
    case kDocumentChangedNotifierType:
        return kAIDocumentChangedNotifier;
    }
    return {};
}

std::optional<int32_t> lookUpMessageType(const std::string& caller, const std::string& selector) {
    for (const auto& entry : kMessageTable)
        if (caller == entry.caller && selector == entry.selector)
            return entry.type;
    return std::nullopt;
}

Dispatcher::~Dispatcher() {
    releaseAll();
}

void Dispatcher::addMenuItem(AIMenuItemHandle item, const Callback& binding) {
    // operator[] creates the entry or reuses it, and reset deletes any clone an earlier call
    // stored for the same item, so the last binding wins.
    menuItems_[item].reset(binding.clone());
}

void Dispatcher::removeMenuItem(AIMenuItemHandle item) {
    menuItems_.erase(item);
}

bool Dispatcher::addNotifier(const std::string& type, const Callback& binding) {
    Plugin* plugin = Plugin::instance;
    if (!plugin || type.empty())
        return false;
    AINotifierHandle handle = nullptr;
    // The subscription's name is the plug-in's name, a space and the type: plug-in "P" and type
    // "T" give "P T".
    std::string name = plugin->name() + " " + type;
    if (suite<AINotifierSuite>().AddNotifier(plugin->hostRef(), name.c_str(), type.c_str(), &handle) !=
        kSPNoError)
        return false;
    // The binding is stored only after the host accepts, keyed by the handle the host returned,
    // because notify messages carry that handle.
    notifiers_[handle].reset(binding.clone());
    return true;
}

void Dispatcher::setMenuUpdateCallback(const Callback& binding) {
    menuUpdate_.reset(binding.clone());
}

void Dispatcher::addHandler(const std::string& caller, const std::string& selector, Handler handler) {
    handlers_[{caller, selector}] = std::move(handler);
}

void Dispatcher::dispatchTyped(int32_t type, void* message) {
    switch (type) {
    case kMenuGoMessage: {
        auto it = menuItems_.find(static_cast<AIMenuMessage*>(message)->menuItem);
        if (it != menuItems_.end())
            it->second->execute();
        return;
    }
    case kMenuUpdateMessage:
        if (menuUpdate_)
            menuUpdate_->execute();
        return;
    case kNotifyMessage: {
        auto it = notifiers_.find(static_cast<AINotifierMessage*>(message)->notifier);
        if (it != notifiers_.end())
            it->second->execute();
        return;
    }
    default:
        return;
    }
}

void Dispatcher::dispatchCustom(const std::string& caller, const std::string& selector, void* message) {
    auto it = handlers_.find({caller, selector});
    if (it != handlers_.end())
        it->second(message);
}

void Dispatcher::releaseAll() {
    // With no notifiers or no basicSuite, no host call is made. A missing notifier suite is
    // swallowed so that the maps below are still emptied.
    if (!notifiers_.empty() && basicSuite) {
        try {
            const auto& notifierSuite = suite<AINotifierSuite>();
            for (const auto& [handle, binding] : notifiers_)
                notifierSuite.RemoveNotifier(handle);
        } catch (const SuiteMissing&) {
        }
    }
    notifiers_.clear();
    menuItems_.clear();
    menuUpdate_.reset();
    handlers_.clear();
}

// A null dispatcher is ignored, so these wrappers can be called before the plug-in has one.
void dispatchTypedMessage(Dispatcher* dispatcher, int32_t type, void* message) {
    if (dispatcher)
        dispatcher->dispatchTyped(type, message);
}

void dispatchCustomMessage(Dispatcher* dispatcher, const std::string& caller, const std::string& selector,
                           void* message) {
    if (dispatcher)
        dispatcher->dispatchCustom(caller, selector, message);
}

bool registerNotifier(Dispatcher* dispatcher, const Notifier& notifier) {
    return dispatcher && dispatcher->addNotifier(notifierTypeName(notifier.type()), notifier.binding());
}

} // namespace hdi::core
