#pragma once
/* "AI Layer Suite": the layers of the current document, first (topmost) to last. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AILayerOpaque* AILayerHandle;

#define kAILayerSuite "AI Layer Suite"
#define kAILayerSuiteVersion 12
typedef struct AILayerSuite {
    /* Layers of the current document; 0 when no document is open. [main thread] */
    SPErr (*CountLayers)(int32_t* count);
    /* kSPBadParameterError for an index outside 0 .. count-1. */
    SPErr (*GetNthLayer)(int32_t index, AILayerHandle* layer);
    /* Null (and kSPNotFoundError) when the document has no layer / no next layer. */
    SPErr (*GetFirstLayer)(AILayerHandle* layer);
    SPErr (*GetNextLayer)(AILayerHandle layer, AILayerHandle* next);
    SPErr (*GetLayerVisible)(AILayerHandle layer, SPBoolean* visible);
    SPErr (*GetLayerEditable)(AILayerHandle layer, SPBoolean* editable);
    /* Whether any art on the layer, at any depth, has the selected attribute. */
    SPErr (*LayerHasSelectedArt)(AILayerHandle layer, SPBoolean* hasSelected);
} AILayerSuite;

#ifdef __cplusplus
}
#endif
