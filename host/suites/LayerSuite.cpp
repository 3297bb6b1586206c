/*
 * Serves the layer suite over the current document's layers, where a layer handle stands for a
 * document and a layer index. Each entry runs through guarded on the main thread. Walking uses
 * getFirstLayer and then getNextLayer, which resolves its handle with liveLayer and moves to the
 * next index. Output pointers are cleared first, so a failed call leaves null.
 */
#include "host/suites/ArtSuites.h"

namespace host {

namespace {
using namespace suites;

SPErr countLayers(int32_t* count) {
    return guarded("CountLayers", mainThread, [&] {
        requireResult(count);
        const Document* current = documents().current();
        *count = current ? static_cast<int32_t>(current->layers().size()) : 0;
    });
}

SPErr getNthLayer(int32_t index, AILayerHandle* layer) {
    return guarded("GetNthLayer", mainThread, [&] {
        requireResult(layer);
        *layer = nullptr;
        const Document* current = documents().current();
        // With no document the count is 0, so every index is refused and current is never
        // dereferenced.
        const size_t count = current ? current->layers().size() : 0;
        require(index >= 0 && size_t(index) < count, kSPBadParameterError, [&] {
            // For example, with 2 layers and index 2 this reads "layer index 2 outside 0 .. 1".
            // With no layers it reads "0 .. -1", which the int64_t cast makes possible.
            return "layer index " + std::to_string(index) + " outside 0 .. " +
                   std::to_string(int64_t(count) - 1);
        });
        *layer = DocumentStore::layerHandle(*current, size_t(index));
    });
}

SPErr getFirstLayer(AILayerHandle* layer) {
    return guarded("GetFirstLayer", mainThread, [&] {
        requireResult(layer);
        *layer = nullptr;
        const Document* current = documents().current();
        if (!current || current->layers().empty())
            notFound("no layer");
        *layer = DocumentStore::layerHandle(*current, 0);
    });
}

SPErr getNextLayer(AILayerHandle layer, AILayerHandle* next) {
    return guarded("GetNextLayer", mainThread, [&] {
        requireResult(next);
        *next = nullptr;
        const auto ref = liveLayer(layer);
        // The next layer is at index + 1. On the last layer, for example index 2 of 3, 3 >= 3
        // holds, so the call reports not found.
        if (ref.layer + 1 >= ref.document->layers().size())
            notFound("no next layer");
        *next = DocumentStore::layerHandle(*ref.document, ref.layer + 1);
    });
}

SPErr getLayerVisible(AILayerHandle layer, SPBoolean* visible) {
    return guarded("GetLayerVisible", mainThread, [&] {
        requireResult(visible);
        const auto ref = liveLayer(layer);
        *visible = ref.document->layerVisible(ref.layer) ? 1 : 0;
    });
}

SPErr getLayerEditable(AILayerHandle layer, SPBoolean* editable) {
    return guarded("GetLayerEditable", mainThread, [&] {
        requireResult(editable);
        const auto ref = liveLayer(layer);
        *editable = ref.document->layerEditable(ref.layer) ? 1 : 0;
    });
}

SPErr layerHasSelectedArt(AILayerHandle layer, SPBoolean* hasSelected) {
    return guarded("LayerHasSelectedArt", mainThread, [&] {
        requireResult(hasSelected);
        const auto ref = liveLayer(layer);
        *hasSelected = ref.document->layerHasSelectedArt(ref.layer) ? 1 : 0;
    });
}
} // namespace

// Positional initialization: this order must match AILayerSuite's fields.
const AILayerSuite layerSuite{countLayers,     getNthLayer,      getFirstLayer,      getNextLayer,
                              getLayerVisible, getLayerEditable, layerHasSelectedArt};

} // namespace host
