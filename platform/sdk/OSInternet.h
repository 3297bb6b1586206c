#pragma once
/* "OS Internet Suite": HTTP GET requests that the system runs in the background.

   A request is created for one address, started once, and answered once: when it ends,
   the host queues its completion and, when it next pumps its event queue, sends the
   owning plug-in the message (kOSInternetCaller, kOSInternetDoneSelector) with an
   OSInternetMessage on the main thread. The plug-in reads the outcome through the request
   and disposes of it whenever it likes, also from inside that message.

   Only "https" addresses are fetched; TLS is verified against the system's trusted
   certificates with the host name checked. Redirects are followed to "https" addresses
   only, at most 5. Every GET fetches afresh: nothing is cached. A request still running
   when the host begins to quit is aborted at once and never answered; quitting never
   waits for the network.

   Rationale for the message: the plug-in's objects live on the main thread, so the
   completion must reach it there, in the same way as every other host event, rather than
   as a call from the worker thread. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSInternetRequestOpaque* OSInternetRequestRef;

/* Where a request stands. */
enum {
    kOSInternetCreated = 1,  /* not started */
    kOSInternetRunning = 2,  /* started, not yet answered */
    kOSInternetResponse = 3, /* the server answered, whatever the HTTP status */
    kOSInternetError = 4     /* no answer: the error text says why */
};

#define kOSInternetCaller "OS Internet"
#define kOSInternetDoneSelector "Request Done"

/* The message of a completion: the common header, then the request. */
typedef struct OSInternetMessage {
    SPMessageData d;
    OSInternetRequestRef request;
} OSInternetMessage;

#define kOSInternetSuite "OS Internet Suite"
#define kOSInternetSuiteVersion 2
typedef struct OSInternetSuite {
    /* A new request of the plug-in for a GET of the UTF-8 address, not yet started.
       kSPRefusedError, without a complaint, when the host offers no network (a batch job);
       *request is then null. The plug-in owns the request until it disposes of it.
       [main thread] */
    SPErr (*CreateRequest)(SPPluginRef plugin, const char* address, OSInternetRequestRef* request);
    /* Starts the GET and returns at once. An address that is not "https" ends as an error
       at once (still answered through the message). kSPOutOfOrderError for a request
       that was started before. [main thread] */
    SPErr (*StartRequest)(OSInternetRequestRef request);
    /* One of kOSInternetCreated ... kOSInternetError. [main thread] */
    SPErr (*GetRequestState)(OSInternetRequestRef request, int32_t* state);
    /* The reply's body, its bytes as received (no NUL added; it may hold NULs), into
       buffer (capacity bytes); *length is the body's size. kSPBufferTooSmallError when it
       does not fit; a null buffer with capacity 0 only measures. Empty before a response.
       [main thread] */
    SPErr (*GetResponseBody)(OSInternetRequestRef request, char* buffer, size_t capacity, size_t* length);
    /* The UTF-8 text of the failure, NUL added, same buffer contract. Empty unless the
       state is kOSInternetError. [main thread] */
    SPErr (*GetErrorText)(OSInternetRequestRef request, char* buffer, size_t capacity, size_t* length);
    /* Ends the plug-in's ownership. A running request is aborted and never answered; a
       completion not yet delivered is dropped. The handle is stale afterwards. What the
       background work still uses lives on until it has ended. [main thread] */
    SPErr (*DisposeRequest)(OSInternetRequestRef request);
    /* The HTTP status of the answer (the last one when redirects were followed): 200, 404
       and so on; 0 unless the state is kOSInternetResponse. [main thread] */
    SPErr (*GetResponseStatus)(OSInternetRequestRef request, int32_t* status);
} OSInternetSuite;

#ifdef __cplusplus
}
#endif
