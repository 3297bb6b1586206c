#pragma once
// The framework's access to the host's suites. Every suite is acquired once through the
// basic suite of the latest message and kept until the framework shuts down.
#include "platform/sdk/SPBasic.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace hdi::core {

// The host's basic suite, refreshed from the header of every message.
extern SPBasicSuite* basicSuite;

// Thrown when the host has no suite of the name and version asked for.
class SuiteMissing : public std::runtime_error {
  public:
    explicit SuiteMissing(const std::string& name) : std::runtime_error("suite not available: " + name) {}
};

namespace detail {
const void* acquireCached(const char* name, int32_t version, const void** slot);
} // namespace detail

// The suite table of type S, acquired on first use. Throws SuiteMissing when the host
// refuses it; the caller's guard (PluginMain) discards the exception.
// S must name its suite with S::name and S::version through a SuiteTraits specialisation.
template <class S> struct SuiteTraits;

template <class S> const S& suite() {
    static const void* slot = nullptr; // reset by releaseAllSuites through the registry
    // Once acquired, the table without a call: suite functions are called in tight loops.
    if (slot)
        return *static_cast<const S*>(slot);
    return *static_cast<const S*>(
        detail::acquireCached(SuiteTraits<S>::name, SuiteTraits<S>::version, &slot));
}

// Releases every suite acquired through suite<S>() and forgets them. Called by the
// framework's shutdown; tests that swap hosts call it between hosts.
void releaseAllSuites();

} // namespace hdi::core

// Suite names and versions, one line per suite the framework uses.
#define HDI_CORE_SUITE(Type, Name, Version)                                                                  \
    template <> struct hdi::core::SuiteTraits<Type> {                                                        \
        static constexpr const char* name = Name;                                                            \
        static constexpr int32_t version = Version;                                                          \
    }
