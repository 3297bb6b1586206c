/*
 * Fetches one of the plug-in's pictures through the host's picture suite, and gives a null
 * reference when there is no framework plug-in, the host refuses or the host lacks that suite.
 */
#include "platform/core/Picture.h"

#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

OSPictureRef platformPicture(int32_t pictureID, int32_t width, int32_t height) {
    Plugin* plugin = Plugin::instance;
    if (!plugin)
        return nullptr;
    OSPictureRef picture = nullptr;
    try {
        if (suite<OSPictureSuite>().AcquirePicture(plugin->hostRef(), pictureID, width, height, &picture) !=
            kSPNoError)
            return nullptr;
    } catch (const SuiteMissing&) {
        return nullptr; // a host without pictures: the place stays blank
    }
    return picture;
}

} // namespace hdi::core
