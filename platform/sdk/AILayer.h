#pragma once
/* "AI Layer Suite": the layers of the current document, first (topmost) to last. Layer
   handles belong to the host and stay valid while their document is open; a stale one
   gives kSPStaleHandleError, a null handle or result pointer kSPBadParameterError, both as
   misbehaviour. Whenever a function answers with one of these codes or kSPNotFoundError,
   its layer result is null. */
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
    /* The layer at index of the current document. kSPBadParameterError for an index
       outside 0 .. count-1 (with no document open every index is). [main thread] */
    SPErr (*GetNthLayer)(int32_t index, AILayerHandle* layer);
    /* The topmost layer of the current document; null and kSPNotFoundError when no
       document is open or it has no layer (an answer, not misbehaviour). [main thread] */
    SPErr (*GetFirstLayer)(AILayerHandle* layer);
    /* The layer below layer in its document; null and kSPNotFoundError after the last (an
       answer). [main thread] */
    SPErr (*GetNextLayer)(AILayerHandle layer, AILayerHandle* next);
    /* 1 when the layer is shown, 0 when hidden. [main thread] */
    SPErr (*GetLayerVisible)(AILayerHandle layer, SPBoolean* visible);
    /* 1 when the layer's art may be edited, 0 when the layer is locked. [main thread] */
    SPErr (*GetLayerEditable)(AILayerHandle layer, SPBoolean* editable);
    /* Whether any art on the layer, at any depth, has the selected attribute; whether the
       layer is visible or locked plays no part. [main thread] */
    SPErr (*LayerHasSelectedArt)(AILayerHandle layer, SPBoolean* hasSelected);
} AILayerSuite;

#ifdef __cplusplus
}
#endif
