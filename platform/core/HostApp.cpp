/*
 * Answers questions about the running host through its runtime, menu, document, window, URL and
 * layer suites, with a fresh query on each call and no cached state. Failing host calls give
 * defaults rather than errors. Only registration text, menu groups and URL opening catch
 * SuiteMissing; the other calls let it propagate. hostAppAccessor hands out one function-local
 * instance.
 */
#include "platform/core/HostApp.h"

#include "platform/core/HostString.h"
#include "platform/core/MenuGroup.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

int32_t HostAppAccessor::hostMajorVersion() const {
    int32_t major = 0;
    suite<AIRuntimeSuite>().GetAppMajorVersion(&major);
    return major;
}

int32_t HostAppAccessor::hostBitness() const {
    // 64 is returned unless the host call writes another value; the call's error code is not
    // checked.
    int32_t bits = 64;
    suite<AIRuntimeSuite>().GetAppBitness(&bits);
    return bits;
}

namespace {
// One registration text through the runtime suite; "" on any failure.
std::string registrationText(SPErr (*AIRuntimeSuite::*get)(AIUnicodeStringRef)) {
    // get selects which function-pointer field of the runtime suite is called, so both
    // registration texts share this code. The HostUnicodeString releases the host string when the
    // try block is left, also when the conversion throws.
    try {
        HostUnicodeString text(emptyHostUnicodeString());
        if ((suite<AIRuntimeSuite>().*get)(text.get()) != kSPNoError)
            return {};
        return hostUnicodeStringToUtf8(text.get());
    } catch (const SuiteMissing&) {
        return {};
    } catch (const ai::Error&) {
        return {};
    }
}
} // namespace

std::string HostAppAccessor::hostUserName() const {
    return registrationText(&AIRuntimeSuite::GetUserName);
}

std::string HostAppAccessor::hostUserOrganization() const {
    return registrationText(&AIRuntimeSuite::GetUserOrganization);
}

int32_t HostAppAccessor::hostMenuGroupCount() const {
    int32_t count = 0;
    try {
        if (suite<AIMenuSuite>().CountMenuGroups(&count) != kSPNoError)
            return 0;
    } catch (const SuiteMissing&) {
        return 0;
    }
    return count;
}

MenuGroup* HostAppAccessor::hostMenuGroupAt(int32_t index) const {
    AIMenuGroupHandle group = nullptr;
    AIMenuItemHandle header = nullptr;
    try {
        const auto& menus = suite<AIMenuSuite>();
        // Both the group and its header item must be obtained. A failure of either, or a null
        // group, gives null.
        if (menus.GetNthMenuGroup(index, &group) != kSPNoError || !group ||
            menus.GetMenuGroupHeaderItem(group, &header) != kSPNoError)
            return nullptr;
    } catch (const SuiteMissing&) {
        return nullptr;
    }
    return new MenuGroup(group, header);
}

int32_t HostAppAccessor::openDocumentCount() const {
    int32_t count = 0;
    suite<AIDocumentSuite>().CountDocuments(&count);
    return count;
}

int32_t HostAppAccessor::heldModifierKeys() const {
    int32_t keys = 0;
    if (suite<OSWindowSuite>().GetHeldModifierKeys(&keys) != kSPNoError)
        return 0;
    return keys;
}

void HostAppAccessor::openURLInBrowser(const std::string& address) const {
    try {
        suite<AIURLSuite>().OpenURL(address.c_str());
    } catch (const SuiteMissing&) {
    }
}

HostAppAccessor& hostAppAccessor() {
    static HostAppAccessor accessor;
    return accessor;
}

bool documentHasSelectedArt(const Document* doc) {
    if (!doc)
        return false;
    // The layer queries take no document and act on the host's current document, so doc matters
    // only for the null case. A layer whose handle or flag can't be read is skipped, and the scan
    // stops at the first selected one.
    const auto& layers = suite<AILayerSuite>();
    int32_t count = 0;
    if (layers.CountLayers(&count) != kSPNoError)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        SPBoolean selected = 0;
        if (layers.GetNthLayer(i, &layer) == kSPNoError &&
            layers.LayerHasSelectedArt(layer, &selected) == kSPNoError && selected)
            return true;
    }
    return false;
}

} // namespace hdi::core
