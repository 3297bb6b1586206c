#pragma once
/* "AI Art Suite": the art tree of a layer. Every layer has one top-level group whose
   children are the layer's art. Art handles are opaque; a handle of disposed art is
   refused with kSPStaleHandleError by every call, never dereferenced. */
#include "platform/sdk/AILayer.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIArtOpaque* AIArtHandle;

typedef int16_t AIArtType;
enum {
    kUnknownArt = 0,
    kGroupArt = 1,
    kPathArt = 2,
    kCompoundPathArt = 3,
    kOtherArt = 4 /* text, images, references: art the plug-in does not edit */
};

/* User attributes, as a mask. */
typedef int32_t AIArtUserAttr;
enum {
    kArtSelected = 0x0001,
    kArtLocked = 0x0002,
    kArtHidden = 0x0004,
    kArtFullySelected = 0x0008
};

#define kAIArtSuite "AI Art Suite"
#define kAIArtSuiteVersion 1
typedef struct AIArtSuite {
    /* The layer's top-level group. [main thread] */
    SPErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* group);
    /* First child of a group or compound path; null and kSPNotFoundError when it has none. */
    SPErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    /* Next art in the same parent; null and kSPNotFoundError after the last. */
    SPErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling);
    SPErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
    SPErr (*GetArtType)(AIArtHandle art, AIArtType* type);
    /* The attributes of this art object itself, masked with whichAttr. */
    SPErr (*GetArtUserAttr)(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr* attr);
    /* Sets the attributes in whichAttr to those of attr. */
    SPErr (*SetArtUserAttr)(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr attr);
    /* Removes the art (and its children) from the document; the handle is stale after. */
    SPErr (*DisposeArt)(AIArtHandle art);
    /* Whether the handle still names art of an open document. Never fails. */
    SPBoolean (*ValidArt)(AIArtHandle art);
} AIArtSuite;

#ifdef __cplusplus
}
#endif
