#pragma once
// The plug-in's own pictures (resource type "PNGI"), as the host offers them.
#include "platform/sdk/OSPicture.h"

#include <cstdint>

namespace hdi::core {

// The host's reference to the plug-in's picture with the id, for a place of width x height
// pixels. Null when there is no framework plug-in or the host refuses: the module lacks the
// picture or it is of another size (the host reports that as misbehaviour).
OSPictureRef platformPicture(int32_t pictureID, int32_t width, int32_t height);

} // namespace hdi::core
