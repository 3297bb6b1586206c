#pragma once
// The host application as the framework presents it: version, user, open documents.
#include <cstdint>
#include <string>

namespace hdi::core {

class Document;

class HostAppAccessor {
public:
    // The running host's major version; 0 when the host does not say.
    int32_t hostMajorVersion() const;
    // 32 or 64.
    int32_t hostBitness() const;
    std::string userName() const;
    std::string userOrganization() const;
    // The number of documents open in the host.
    int32_t openDocumentCount() const;
};

// The framework's single accessor of the host application.
HostAppAccessor& hostAppAccessor();

// False when doc is null; otherwise whether any layer of the current document, in index
// order, holds selected art (whatever its visibility, lock or kind).
bool documentHasSelectedArt(const Document* doc);

} // namespace hdi::core
