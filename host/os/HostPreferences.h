#pragma once
// The host's own preferences: integers keyed by prefix and suffix, kept in a file of the
// profile folder and rewritten (atomically) at every change.
#include "host/suites/SuiteRegistry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace host {

class HostPreferences {
  public:
    explicit HostPreferences(std::filesystem::path file);
    void registerSuites(SuiteRegistry& registry);

    std::optional<int32_t> integer(const std::string& prefix, const std::string& suffix) const;
    // False when the file could not be written; the value is kept for this run anyway.
    bool setInteger(const std::string& prefix, const std::string& suffix, int32_t value);
    void erase(const std::string& prefix, const std::string& suffix);
    const std::map<std::pair<std::string, std::string>, int32_t>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::map<std::pair<std::string, std::string>, int32_t> values_;
    bool save() const;
};

} // namespace host
