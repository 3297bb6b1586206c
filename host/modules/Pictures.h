#pragma once
// The pictures the host hands to plug-ins ("OS Picture Suite"): a reference per module
// picture asked for, checked against the size of the place it is asked for.
#include "host/suites/SuiteRegistry.h"

#include <cstdint>
#include <map>
#include <string>

namespace host {

class Module;

struct PictureUse {
    const Module* owner;
    int32_t id;
    int32_t width, height;
};

class Pictures {
  public:
    void registerSuites(SuiteRegistry& registry);

    // The reference of the owner's picture for a place of width x height; the same for
    // every request of the same picture. Throws Refusal (misbehaviour) when the module
    // lacks a usable picture of that id or the picture is of another size.
    uint64_t acquire(const Module& owner, int32_t id, int32_t width, int32_t height);
    // Throws Refusal for an unknown or forgotten reference.
    const PictureUse& use(uint64_t reference) const;
    // Forgets the references of a module that goes.
    void removeAllOf(const Module* owner);
    const std::map<uint64_t, PictureUse>& all() const { return uses_; }

  private:
    uint64_t next_ = 1;
    std::map<uint64_t, PictureUse> uses_;
};

} // namespace host
