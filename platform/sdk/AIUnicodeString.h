#pragma once
/* "AI Unicode String Suite": the host's own text values. Plug-ins hand them to suites
   that take or fill text and read them back as UTF-8. A string belongs to whoever made it
   through NewEmpty or NewFromUTF8 until Dispose; a disposed or unknown string is refused
   with kSPStaleHandleError, a null result pointer with kSPBadParameterError, both as
   misbehaviour. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIUnicodeStringOpaque* AIUnicodeStringRef;

#define kAIUnicodeStringSuite "AI Unicode String Suite"
#define kAIUnicodeStringSuiteVersion 1
typedef struct AIUnicodeStringSuite {
    /* A new empty string owned by the caller until Dispose. [any thread] */
    SPErr (*NewEmpty)(AIUnicodeStringRef* out);
    /* A new string from length bytes of UTF-8. Invalid UTF-8 gives kSPBadParameterError
       and no string. [any thread] */
    SPErr (*NewFromUTF8)(const char* utf8, size_t length, AIUnicodeStringRef* out);
    /* Copies the text as UTF-8 into buffer (capacity bytes, NUL added) and reports its
       length without the NUL. kSPBufferTooSmallError when it does not fit; *length is
       then the size needed. A null buffer with capacity 0 only measures. [any thread] */
    SPErr (*GetUTF8)(AIUnicodeStringRef string, char* buffer, size_t capacity, size_t* length);
    /* Replaces the text of an existing string. [any thread] */
    SPErr (*SetUTF8)(AIUnicodeStringRef string, const char* utf8, size_t length);
    /* Frees a string made by this suite; a null string is ignored. [any thread] */
    SPErr (*Dispose)(AIUnicodeStringRef string);
} AIUnicodeStringSuite;

#ifdef __cplusplus
}
#endif
