#pragma once
// The host application as the framework presents it: version, user, open documents.
#include <cstdint>
#include <string>

namespace hdi::core {

class Document;

// Bits of HostAppAccessor::heldModifierKeys.
enum ModifierKey : int32_t { kShiftModifierKey = 1, kAltModifierKey = 2, kCtrlModifierKey = 4 };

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
    // The modifier keys held down now: Shift 1, Alt 2, Ctrl 4; 0 when the host does not say.
    int32_t heldModifierKeys() const;
    // Hands the address to the user's default web browser; nothing when the host cannot.
    void openURLInBrowser(const std::string& address) const;
};

// The framework's single accessor of the host application.
HostAppAccessor& hostAppAccessor();

// False when doc is null; otherwise whether any layer of the current document, in index
// order, holds selected art (whatever its visibility, lock or kind).
bool documentHasSelectedArt(const Document* doc);

} // namespace hdi::core
