#pragma once
// The host application as the framework presents it: version, user, open documents.
#include <cstdint>
#include <string>

namespace hdi::core {

class Document;
class MenuGroup;

// Bits of HostAppAccessor::heldModifierKeys.
enum ModifierKey : int32_t { kShiftModifierKey = 1, kAltModifierKey = 2, kCtrlModifierKey = 4 };

class HostAppAccessor {
  public:
    // The running host's major version; 0 when the host does not say.
    int32_t hostMajorVersion() const;
    // 32 or 64.
    int32_t hostBitness() const;
    // The user and the organisation to which the host is registered, UTF-8; "" when the
    // host's data cannot be had.
    std::string hostUserName() const;
    std::string hostUserOrganization() const;
    // The number of the host's menu groups; 0 when the host's menu service cannot be reached.
    int32_t hostMenuGroupCount() const;
    // A new wrapper of the host's group at index (0 to hostMenuGroupCount() - 1) with its
    // header item, owned by the caller; null when the host gives no group for the index.
    MenuGroup* hostMenuGroupAt(int32_t index) const;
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
