#include "platform/core/Folders.h"

#include "platform/core/PlatformPath.h"
#include "platform/core/SuiteNames.h"
#include "platform/sdk/OSFiles.h"

namespace hdi::core {

namespace {

constexpr int32_t kOwnerBits = 0700;

// The folder as the host names it; empty when the host cannot.
std::string localAppDataFolder() {
    const auto& files = suite<OSFilesSuite>();
    size_t length = 0;
    if (files.GetLocalAppDataFolder(nullptr, 0, &length) != kSPNoError || length == 0)
        return {};
    std::string folder(length + 1, '\0');
    if (files.GetLocalAppDataFolder(folder.data(), folder.size(), &length) != kSPNoError ||
        length >= folder.size())
        return {};
    folder.resize(length);
    return folder;
}

} // namespace

std::string appDataFolder(const std::string& name, bool create) {
    std::string base = localAppDataFolder();
    // Without the base an empty result is safer than "\name", which would name a folder at
    // the root of the file system.
    if (base.empty())
        return {};
    std::string folder = base + "\\" + name;
    if (create && !pathExists(folder))
        createDirectoryWithMode(folder, 0777);
    return folder;
}

bool pathExists(const std::string& path) {
    if (path.empty())
        return false;
    SPBoolean exists = 0;
    if (suite<OSFilesSuite>().PathExists(platformPath(path).c_str(), &exists) != kSPNoError)
        return false;
    return exists != 0;
}

bool createDirectoryWithMode(const std::string& path, int32_t mode) {
    if (path.empty())
        return false;
    const auto ownerOnly = static_cast<uint32_t>(mode & kOwnerBits);
    return suite<OSFilesSuite>().CreateDirectory(platformPath(path).c_str(), ownerOnly) == kSPNoError;
}

} // namespace hdi::core
