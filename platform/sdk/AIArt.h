#pragma once
/* "AI Art Suite": the art tree of a layer. Every layer has one top-level group whose
   children are the layer's art. Art handles are opaque and belong to the host: the plug-in
   never frees one, and one stays valid until its art is disposed or its document is
   closed. A stale handle is refused with kSPStaleHandleError by every call, never
   dereferenced; a null handle or result pointer gives kSPBadParameterError. Both are the
   plug-in's misbehaviour. Whenever a function answers with one of these codes or
   kSPNotFoundError, its art result is null. */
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
enum { kArtSelected = 0x0001, kArtLocked = 0x0002, kArtHidden = 0x0004, kArtFullySelected = 0x0008 };

#define kAIArtSuite "AI Art Suite"
#define kAIArtSuiteVersion 1
typedef struct AIArtSuite {
    /* The layer's top-level group, which every layer has. kSPStaleHandleError for a
       stale layer handle. [main thread] */
    SPErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* group);
    /* First child of a group or compound path; null and kSPNotFoundError when it has none
       (an answer, not misbehaviour). [main thread] */
    SPErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    /* Next art in the same parent; null and kSPNotFoundError after the last (an answer).
       [main thread] */
    SPErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling);
    /* The group or compound path that holds the art; null and kSPNotFoundError for a
       layer's top-level group, which has no parent (an answer). [main thread] */
    SPErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
    /* What kind of art it is: one of the values of AIArtType. [main thread] */
    SPErr (*GetArtType)(AIArtHandle art, AIArtType* type);
    /* The attributes of this art object itself (not inherited from its parents), masked
       with whichAttr. [main thread] */
    SPErr (*GetArtUserAttr)(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr* attr);
    /* Sets the attributes in whichAttr to those of attr; bits of neither mask stay, bits
       the host does not know are ignored. [main thread] */
    SPErr (*SetArtUserAttr)(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr attr);
    /* Removes the art (and its children) from the document; its handle and those of its
       children are stale afterwards. kSPBadParameterError for a layer's top-level group,
       which cannot be disposed. [main thread] */
    SPErr (*DisposeArt)(AIArtHandle art);
    /* Whether the handle still names art of an open document: 1 or 0, never an error, and
       a stale handle is no misbehaviour here. A call out of order answers 0. [main thread] */
    SPBoolean (*ValidArt)(AIArtHandle art);
} AIArtSuite;

#ifdef __cplusplus
}
#endif
