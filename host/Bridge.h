#pragma once
// The boundary between the C suite tables and the host's objects: every suite function
// runs its body through guarded(), which turns a refused call into its error code and
// records it as the plug-in's misbehaviour, and lets no exception cross into the module.
#include "host/Host.h"
#include "platform/sdk/SPBasic.h"

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>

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

template <class F> SPErr guarded(const char* function, F&& body) noexcept {
    try {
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

// Handles are ids, never pointers into the host: a stale id is looked up and refused.
template <class Handle> Handle toHandle(uint64_t id) { return reinterpret_cast<Handle>(static_cast<uintptr_t>(id)); }
template <class Handle> uint64_t fromHandle(Handle h) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h)); }

} // namespace host
