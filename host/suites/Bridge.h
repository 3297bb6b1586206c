#pragma once
// The boundary between the C suite tables and the host's objects: every suite function
// runs its body through guarded(), which checks that the call comes in order, turns a
// refused call into its error code and records it as the plug-in's misbehaviour, and lets
// no exception cross into the module.
#include "host/Host.h"
#include "host/modules/Module.h"
#include "platform/sdk/SPBasic.h"

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace host {

// A call that the host refuses: the code to return and, for misbehaviour, what was wrong.
struct Refusal : std::runtime_error {
    SPErr code;
    bool misbehaviour;
    Refusal(SPErr c, const std::string& what, bool isMisbehaviour = true)
        : std::runtime_error(what), code(c), misbehaviour(isMisbehaviour) {}
};

inline void require(bool condition, SPErr code, const std::string& what) {
    if (!condition)
        throw Refusal(code, what);
}
// The same for a fixed text, without building a string on every call of a hot suite function.
inline void require(bool condition, SPErr code, const char* what) {
    if (!condition)
        throw Refusal(code, what);
}
// The same with the text built only when the call is refused.
template <class Describe>
requires std::invocable<Describe>
void require(bool condition, SPErr code, Describe&& describe) {
    if (!condition)
        throw Refusal(code, describe());
}

// Where and when a suite function may be called: the tag that ends its contract in
// platform/sdk, handed to guarded() beside the function's name. guarded() checks it
// (requireInOrder) before the body runs, so no bridge checks the lifecycle itself. Every
// new suite function picks one of these for its tag, writes it in its header comment and
// passes the same one here; a function that names the calling plug-in passes that
// reference too, so the check concerns that plug-in.
//
//   anyThread     "[any thread]": any thread, any time; nothing is checked.
//   mainThread    "[main thread]": only on the host's main thread (the thread that made the
//                 host). When the call comes from a plug-in (it names one, or the host is
//                 running that plug-in's code: a message, a window procedure), that
//                 plug-in must be alive to the host: from the start of its start-up message
//                 to the end of its shutdown message.
//   afterStartup  "[after start-up]": as mainThread, and the plug-in's start-up message
//                 must have begun and its shutdown message not yet: what the plug-in makes
//                 here (menu items, windows, notifiers) is made in its working life only.
//
// A call out of order is refused with kSPOutOfOrderError and reported as misbehaviour. A
// call from the host's own side (a test or the program driving a suite directly while no
// plug-in code runs, naming no plug-in) is checked for its thread only.
enum class CallTag { anyThread, mainThread, afterStartup };
inline constexpr CallTag anyThread = CallTag::anyThread;
inline constexpr CallTag mainThread = CallTag::mainThread;
inline constexpr CallTag afterStartup = CallTag::afterStartup;

// Throws a Refusal with kSPOutOfOrderError when a call of that tag may not be made now;
// plugin is the plug-in the call names, or null.
void requireInOrderChecked(CallTag tag, SPPluginRef plugin);
// The same, with the common case inline (every suite call passes here): a call on the
// main thread that names no plug-in, while no plug-in code runs or that of a plug-in
// between the start of its start-up message and its shutdown message.
inline void requireInOrder(CallTag tag, SPPluginRef plugin) {
    if (tag == CallTag::anyThread)
        return;
    const Host* h = Host::currentOrNull();
    if (!h)
        return; // the body refuses a call without a host
    if (!plugin && h->onMainThread()) {
        const Module* m = h->runningModule();
        if (!m || m->phase == Module::Phase::startingUp || m->phase == Module::Phase::started)
            return;
    }
    requireInOrderChecked(tag, plugin);
}

template <class F> SPErr guarded(const char* function, CallTag tag, SPPluginRef plugin, F&& body) noexcept {
    try {
        requireInOrder(tag, plugin);
        body();
        return kSPNoError;
    } catch (const Refusal& r) {
        if (r.misbehaviour)
            if (Host* h = Host::currentOrNull())
                h->misbehaviour(std::string(function) + ": " + r.what());
        return r.code;
    } catch (const std::exception& e) {
        if (Host* h = Host::currentOrNull())
            h->misbehaviour(std::string(function) + ": " + e.what());
        return kSPBadParameterError;
    } catch (...) {
        return kSPBadParameterError;
    }
}
template <class F> SPErr guarded(const char* function, CallTag tag, F&& body) noexcept {
    return guarded(function, tag, nullptr, std::forward<F>(body));
}

// Handles are ids, never pointers into the host: a stale id is looked up and refused.
template <class Handle> Handle toHandle(uint64_t id) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(id));
}
template <class Handle> uint64_t fromHandle(Handle h) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
}

} // namespace host
