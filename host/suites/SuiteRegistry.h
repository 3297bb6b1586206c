#pragma once
// The host's table of suites by name and version, with acquisition counts so that a
// plug-in that releases more than it acquired is caught.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

class SuiteRegistry {
  public:
    // Registers a suite table; the table must outlive the registry.
    void add(const std::string& name, int32_t version, const void* table);
    // The table, or null when no suite of that name and version exists.
    const void* acquire(const std::string& name, int32_t version);
    // False when the suite was not acquired as often as it is released.
    bool release(const std::string& name, int32_t version);
    // Makes the suite unavailable from now on (tests of a host that lacks a suite).
    void withhold(const std::string& name, int32_t version);
    // Acquisitions not yet released, for leak checks at shutdown.
    int outstanding(const std::string& name, int32_t version) const;
    struct Outstanding {
        std::string name;
        int32_t version;
        int count;
    };
    std::vector<Outstanding> outstandingList() const;

  private:
    struct Entry {
        const void* table = nullptr;
        int acquired = 0;
    };
    std::map<std::pair<std::string, int32_t>, Entry> suites_;
};

} // namespace host
