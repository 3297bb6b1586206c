#pragma once
// The plug-ins' subscriptions to the host's notifications.
#include "host/suites/SuiteRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class Module;

struct Subscription {
    uint64_t id;
    Module* owner;
    std::string name, type;
};

class Notifiers {
  public:
    void registerSuites(SuiteRegistry& registry);
    // Throws Refusal for an unknown type.
    uint64_t add(Module* owner, const std::string& name, const std::string& type);
    void remove(uint64_t id);
    void removeAllOf(const Module* owner);
    std::vector<Subscription> subscribersOf(const std::string& type) const;
    const std::vector<Subscription>& all() const { return subscriptions_; }

  private:
    uint64_t next_ = 1;
    std::vector<Subscription> subscriptions_;
};

} // namespace host
