#include "platform/core/HostApp.h"

#include "platform/core/HostString.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

int32_t HostAppAccessor::hostMajorVersion() const {
    int32_t major = 0;
    suite<AIRuntimeSuite>().GetAppMajorVersion(&major);
    return major;
}

int32_t HostAppAccessor::hostBitness() const {
    int32_t bits = 64;
    suite<AIRuntimeSuite>().GetAppBitness(&bits);
    return bits;
}

std::string HostAppAccessor::userName() const {
    HostUnicodeString name(emptyHostUnicodeString());
    suite<AIRuntimeSuite>().GetUserName(name.get());
    return hostUnicodeStringToUtf8(name.get());
}

std::string HostAppAccessor::userOrganization() const {
    HostUnicodeString org(emptyHostUnicodeString());
    suite<AIRuntimeSuite>().GetUserOrganization(org.get());
    return hostUnicodeStringToUtf8(org.get());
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
    const auto& layers = suite<AILayerSuite>();
    int32_t count = 0;
    if (layers.CountLayers(&count) != kSPNoError)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        SPBoolean selected = 0;
        if (layers.GetNthLayer(i, &layer) == kSPNoError && layers.LayerHasSelectedArt(layer, &selected) == kSPNoError &&
            selected)
            return true;
    }
    return false;
}

} // namespace hdi::core
