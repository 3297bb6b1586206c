#pragma once
/* "AI Document Suite": the open documents and the current one. A null result pointer
   gives kSPBadParameterError, as misbehaviour. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIDocumentOpaque* AIDocumentHandle;

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 1
typedef struct AIDocumentSuite {
    /* The number of open documents, 0 when none is. [main thread] */
    SPErr (*CountDocuments)(int32_t* count);
    /* The document the user works on; kSPNotFoundError and null when none is open (an
       answer, not misbehaviour). The handle belongs to the host and stays valid while the
       document is open. [main thread] */
    SPErr (*GetCurrentDocument)(AIDocumentHandle* document);
    /* Clears the selected attribute of all art in every layer of the current document.
       kSPNotFoundError, and nothing changes, when no document is open. [main thread] */
    SPErr (*DeselectAll)(void);
} AIDocumentSuite;

#ifdef __cplusplus
}
#endif
