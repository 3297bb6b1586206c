#pragma once
/* "AI Document Suite": the open documents and the current one. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIDocumentOpaque* AIDocumentHandle;

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 1
typedef struct AIDocumentSuite {
    /* The number of open documents. [main thread] */
    SPErr (*CountDocuments)(int32_t* count);
    /* The document the user works on; kSPNotFoundError and null when none is open. */
    SPErr (*GetCurrentDocument)(AIDocumentHandle* document);
    /* Clears the selected attribute of all art in every layer of the current document. */
    SPErr (*DeselectAll)(void);
} AIDocumentSuite;

#ifdef __cplusplus
}
#endif
