/*
 * Keeps the plug-ins' notifier subscriptions in one vector, in the order they were added. The
 * suite's two functions go through `guarded` and forward to `add` and `remove`. `add` accepts only
 * the three notifier types the host sends and hands out ids from a counter that only grows.
 * `subscribersOf` returns copies of the matching entries in subscription order, and `removeAllOf`
 * drops every entry a module owns.
 */
#include "host/ui/Notifiers.h"

#include "host/suites/Bridge.h"
#include "platform/sdk/AINotifier.h"

#include <algorithm>

namespace host {

namespace {
bool knownType(const std::string& type) {
    return type == kAIApplicationStartedNotifier || type == kAIApplicationShutdownNotifier ||
           type == kAIDocumentChangedNotifier;
}

SPErr addNotifier(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* out) {
    return guarded("AddNotifier", afterStartup, plugin, [&] {
        // The result is set to null before any later check can refuse, so a failed call leaves no
        // old handle in `*out`.
        require(name && type && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        Host& h = Host::current();
        Module* owner = h.moduleOf(plugin);
        require(owner, kSPStaleHandleError, "unknown plug-in reference");
        *out = toHandle<AINotifierHandle>(h.notifiers().add(owner, name, type));
    });
}
SPErr removeNotifier(AINotifierHandle handle) {
    return guarded("RemoveNotifier", mainThread,
                   [&] { Host::current().notifiers().remove(fromHandle(handle)); });
}
const AINotifierSuite notifierSuite{addNotifier, removeNotifier};
} // namespace

void Notifiers::registerSuites(SuiteRegistry& registry) {
    registry.add(kAINotifierSuite, kAINotifierSuiteVersion, &notifierSuite);
}

// An unknown type is refused before the counter moves, so a refused call uses up no id.
uint64_t Notifiers::add(Module* owner, const std::string& name, const std::string& type) {
    if (!knownType(type))
        throw Refusal(kSPNotFoundError, "the host sends no notifier \"" + type + "\"");
    subscriptions_.push_back({next_, owner, name, type});
    Host::current().record("add notifier " + type);
    return next_++;
}

void Notifiers::remove(uint64_t id) {
    // A linear search by id; ids are never reused, so a removed or never-issued id reaches the
    // stale-handle refusal.
    auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(), [&](auto& s) { return s.id == id; });
    require(it != subscriptions_.end(), kSPStaleHandleError, "unknown or removed notifier");
    Host::current().record("remove notifier " + it->type);
    subscriptions_.erase(it);
}

void Notifiers::removeAllOf(const Module* owner) {
    std::erase_if(subscriptions_, [&](auto& s) { return s.owner == owner; });
}

// Returns copies, not references.
std::vector<Subscription> Notifiers::subscribersOf(const std::string& type) const {
    std::vector<Subscription> out;
    for (const auto& s : subscriptions_)
        if (s.type == type)
            out.push_back(s);
    return out;
}

} // namespace host
