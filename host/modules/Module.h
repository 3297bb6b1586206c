#pragma once
// One plug-in module: its property list, read from the file before any of its code is
// loaded, and, once accepted, the loaded code and its entry.
#include "host/modules/ModuleResources.h"
#include "platform/sdk/SPBasic.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the property list of a module says.
struct PropertyList {
    uint32_t kind = 0;             // four-character code; 'SPEA' for a plug-in of the host
    int32_t interfaceVersion = -1; // 2 for this host
    std::string entryName;         // the code entry, "PluginMain"
    std::string name;              // the plug-in's name
};

// Reads the property list from the bytes of a module's ".pipl" section. Throws
// std::runtime_error naming what is malformed.
PropertyList parsePropertyList(const std::vector<uint8_t>& bytes);

// Why the host refuses a module, or nothing when it accepts it.
std::optional<std::string> refusalReason(const PropertyList& list);

std::string fourCharCode(uint32_t code);

class Module {
  public:
    // Loads an accepted module: from a private copy when privateCopy is set, so that each
    // host gets the module's statics fresh. Throws std::runtime_error when the code cannot
    // be loaded or lacks the entry.
    Module(const std::filesystem::path& file, PropertyList properties, bool privateCopy);
    // A module whose code is already in this process (tests that link the plug-in's code
    // and look at its state directly).
    Module(PropertyList properties, SPPluginMainProc entry);
    ~Module(); // unloads the code and removes a private copy
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    SPPluginRef ref() { return reinterpret_cast<SPPluginRef>(this); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const PropertyList& properties() const { return properties_; }
    const std::filesystem::path& file() const { return file_; }
    SPPluginMainProc entry() const { return entry_; }
    // Where the module is in its life. The host moves it on as it sends the module its
    // start-up and shutdown messages, and refuses a call that comes out of order for it.
    enum class Phase {
        loaded,       // no start-up message yet
        startingUp,   // inside its start-up message
        started,      // between its start-up and shutdown messages
        shuttingDown, // inside its shutdown message
        shutDown      // its shutdown message has returned
    };
    Phase phase = Phase::loaded;
    // The version information and pictures read from the file; none for an in-process module.
    const ModuleResources& resources() const { return resources_; }
    void setResources(ModuleResources resources) { resources_ = std::move(resources); }

  private:
    std::filesystem::path file_;
    std::filesystem::path privateCopy_;
    PropertyList properties_;
    std::string name_;
    ModuleResources resources_;
    void* handle_ = nullptr;
    SPPluginMainProc entry_ = nullptr;
};

} // namespace host
