/*
 * Hands out references to module pictures for the OS Picture Suite and looks them up again.
 * acquire checks that the module has the picture, that it is usable and that it has the requested
 * size, then returns the existing reference for that module and id or makes a new one. use turns a
 * reference back into its owner, id and size, and removeAllOf drops every reference of one module.
 * The two suite functions convert between OSPictureRef handles and these references through
 * toHandle and fromHandle, and both run under guarded on the main thread.
 */
#include "host/modules/Pictures.h"

#include "host/modules/Module.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/OSPicture.h"

#include <iterator>

namespace host {

uint64_t Pictures::acquire(const Module& owner, int32_t id, int32_t width, int32_t height) {
    const Picture* p = owner.resources().picture(id);
    require(p != nullptr, kSPNotFoundError,
            [&] { return "the module " + owner.name() + " has no picture " + std::to_string(id); });
    require(p->usable(), kSPNotFoundError, [&] {
        return "the picture " + std::to_string(id) + " of the module " + owner.name() +
               " is unusable: " + p->problem;
    });
    require(p->width == width && p->height == height, kSPBadParameterError, [&] {
        return "the picture " + std::to_string(id) + " is " + std::to_string(p->width) + " x " +
               std::to_string(p->height) + ", but its place needs " + std::to_string(width) + " x " +
               std::to_string(height);
    });
    // A linear scan of all references; because the size check above passed, an earlier use of this
    // id already holds the same width and height.
    for (const auto& [reference, u] : uses_)
        if (u.owner == &owner && u.id == id)
            return reference;
    // next_ starts at 1 and only grows, so 0 is never a reference and a reference dropped by
    // removeAllOf is not issued again.
    uint64_t reference = next_++;
    uses_[reference] = PictureUse{&owner, id, width, height};
    Host::current().record("acquire picture " + std::to_string(id) + " (" + std::to_string(width) + " x " +
                           std::to_string(height) + ")");
    return reference;
}

const PictureUse& Pictures::use(uint64_t reference) const {
    auto it = uses_.find(reference);
    require(it != uses_.end(), kSPStaleHandleError, "unknown or forgotten picture reference");
    return it->second;
}

void Pictures::removeAllOf(const Module* owner) {
    std::erase_if(uses_, [&](const auto& entry) { return entry.second.owner == owner; });
}

namespace {
SPErr acquirePicture(SPPluginRef plugin, int32_t id, int32_t width, int32_t height, OSPictureRef* out) {
    return guarded("AcquirePicture", mainThread, plugin, [&] {
        require(out, kSPBadParameterError, "null result pointer");
        *out = nullptr;
        Module* owner = Host::current().moduleOf(plugin);
        require(owner, kSPStaleHandleError, "unknown plug-in reference");
        *out = toHandle<OSPictureRef>(Host::current().pictures().acquire(*owner, id, width, height));
    });
}
SPErr getPictureInfo(OSPictureRef picture, int32_t* id, int32_t* width, int32_t* height) {
    return guarded("GetPictureInfo", mainThread, [&] {
        require(id && width && height, kSPBadParameterError, "null result pointer");
        // A reference dropped by removeAllOf fails here like one never issued.
        const PictureUse& u = Host::current().pictures().use(fromHandle(picture));
        *id = u.id;
        *width = u.width;
        *height = u.height;
    });
}
const OSPictureSuite pictureSuite{acquirePicture, getPictureInfo};
} // namespace

void Pictures::registerSuites(SuiteRegistry& registry) {
    registry.add(kOSPictureSuite, kOSPictureSuiteVersion, &pictureSuite);
}

} // namespace host
