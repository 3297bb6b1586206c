/*
 * Answers queries about one host layer through the host's layer and art suites; each query first
 * checks for a null handle and treats a refused host call as the negative answer.
 */
#include "platform/core/Layer.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

bool Layer::isVisible() const {
    if (!layer_)
        return false;
    SPBoolean visible = 0;
    if (suite<AILayerSuite>().GetLayerVisible(layer_, &visible) != kSPNoError)
        return false;
    return visible != 0;
}

bool Layer::isLocked() const {
    if (!layer_)
        return false;
    SPBoolean editable = 1;
    if (suite<AILayerSuite>().GetLayerEditable(layer_, &editable) != kSPNoError)
        return false;
    // Locked is the inverse of the host's editable flag, so editable 0 means locked.
    return editable == 0;
}

std::unique_ptr<Art> Layer::topGroupArt() const {
    if (!layer_)
        return nullptr;
    AIArtHandle group = nullptr;
    if (suite<AIArtSuite>().GetFirstArtOfLayer(layer_, &group) != kSPNoError || !group)
        return nullptr;
    return std::make_unique<Art>(group);
}

} // namespace hdi::core
