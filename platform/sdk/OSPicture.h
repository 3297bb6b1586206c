#pragma once
/* "OS Picture Suite": the pictures (resource type "PNGI") that a plug-in's module carries.
   The host reads and checks them from the module's file before it loads any code; a
   plug-in asks for one by its id for a place of a given size (a panel icon, a picture
   label's frame), and the host hands out the picture only when the module has it and it
   is exactly that size.

   Asking for a picture the module lacks, or for a place of another size, is the
   plug-in's misbehaviour, as a stale handle is: the host logs it and refuses the call.
   A real host would draw a blank or a scaled picture; refusing loudly finds the mistake
   before a person sees it. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSPictureOpaque* OSPictureRef;

/* The sizes of a panel's icon in pixels at normal, one and a half and double resolution. */
enum { kOSPanelIconSize1x = 23, kOSPanelIconSize15x = 35, kOSPanelIconSize2x = 46 };

#define kOSPictureSuite "OS Picture Suite"
#define kOSPictureSuiteVersion 1
typedef struct OSPictureSuite {
    /* The module's picture with the id, for a place of width x height pixels.
       kSPNotFoundError when the module has no such picture (or the host found it
       unreadable), kSPBadParameterError when the picture is of another size; both are
       misbehaviour, and *picture is then null. The same picture gives the same reference
       every time; it stays valid until the module is unloaded and is never released.
       [main thread] */
    SPErr (*AcquirePicture)(SPPluginRef plugin, int32_t pictureID, int32_t width, int32_t height,
                            OSPictureRef* picture);
    /* The picture's id and size. kSPStaleHandleError for an unknown reference. [main thread] */
    SPErr (*GetPictureInfo)(OSPictureRef picture, int32_t* pictureID, int32_t* width, int32_t* height);
} OSPictureSuite;

#ifdef __cplusplus
}
#endif
