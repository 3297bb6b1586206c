#pragma once
/* The host's basic interface: result codes, the plug-in reference, the common message
   header and the basic suite through which every other suite is acquired.
   C-compatible; fixed-width types only; nothing here throws.

   Every suite function's contract ends with a tag for where it may be called:
     [any thread]      on any thread, at any time.
     [main thread]     only on the host's main thread, and by a plug-in only from the start of
                       its start-up message to the end of its shutdown message.
     [after start-up]  as [main thread], and only once the plug-in's start-up message has
                       begun and before its shutdown message: the functions that make
                       something the plug-in owns (menu items, windows, subscriptions).
   The host refuses a call made elsewhere with kSPOutOfOrderError, does nothing, leaves the
   out-parameters as they were, and reports the call as the plug-in's misbehaviour. A
   function without a result just does nothing then. Because a plug-in runs only inside the
   host's calls (its messages and its window procedures), the host knows whose call it is
   even when the function names no plug-in. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every suite function returns an SPErr; 0 is success. */
typedef int32_t SPErr;
enum {
    kSPNoError = 0,
    kSPBadParameterError = 1,  /* a null or out-of-range argument */
    kSPSuiteNotFoundError = 2, /* no suite of that name and version */
    kSPStaleHandleError = 3,   /* the handle names nothing (disposed, removed, foreign) */
    kSPOutOfOrderError = 4,    /* not allowed on this thread or at this point of the lifecycle */
    kSPRefusedError = 5,       /* the host declined the request */
    kSPNotFoundError = 6,      /* a lookup found nothing (a preference key, a name) */
    kSPIOError = 7,            /* a file or folder operation failed */
    kSPBufferTooSmallError = 8 /* the result did not fit; the needed size is reported */
};

typedef uint8_t SPBoolean;

/* The host's reference to one loaded plug-in; opaque, valid while the module is loaded.
   Functions that take one refuse a reference the host does not know with
   kSPStaleHandleError. */
typedef struct SPPlugin* SPPluginRef;

typedef struct SPBasicSuite SPBasicSuite;

/* Every message record begins with this header. */
typedef struct SPMessageData {
    int32_t checkA;      /* kSPValidMessageCheck */
    SPPluginRef self;    /* the receiving plug-in's host reference */
    void* globals;       /* reserved for the plug-in; the host never reads it */
    SPBasicSuite* basic; /* the basic suite, valid for the duration of the call */
    void* reserved;
} SPMessageData;

enum { kSPValidMessageCheck = 0x53506368 };

/* "SP Basic Suite", version 4. Every suite pointer a plug-in holds comes from here. */
#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4
struct SPBasicSuite {
    /* Looks up a suite by name and version and counts one acquisition.
       kSPSuiteNotFoundError when the host has no such suite; *suite is then null (an
       answer, not misbehaviour). kSPBadParameterError for a null name or result pointer.
       The table belongs to the host and stays valid until the matching release.
       [main thread] */
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    /* Ends one acquisition; the table may not be used after the last release.
       Releasing more often than acquired, or a null name, is misbehaviour and gives
       kSPBadParameterError. [main thread] */
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
};

/* The module's one entry. Caller and selector name the message; message points to a
   record that begins with SPMessageData. The plug-in answers 0. */
typedef SPErr (*SPPluginMainProc)(const char* caller, const char* selector, void* message);

/* Callers and selectors that the host sends. */
#define kSPInterfaceCaller "SP Interface"
#define kSPStartupSelector "Startup"
#define kSPShutdownSelector "Shutdown"
#define kSPAccessCaller "SP Access"

#ifdef __cplusplus
}
#endif
