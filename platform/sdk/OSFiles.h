#pragma once
/* "OS Files Suite": the system's per-user folders, as the framework finds and makes the
   plug-in's own folder for its settings. Paths cross this suite as NUL-terminated UTF-8 in
   the system's own form (here: absolute, separated by "/"); the framework turns the
   backslash-joined paths of its callers into that form before it calls.

   There is no call that removes anything: a plug-in keeps its settings folder for good, and
   the host has no reason to let it delete what the user owns. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOSFilesSuite "OS Files Suite"
#define kOSFilesSuiteVersion 1
typedef struct OSFilesSuite {
    /* Copies the path of the user's local application-data folder into buffer (capacity
       bytes, NUL added) and reports its length without the NUL. kSPBufferTooSmallError
       when it does not fit (capacity must be at least the length + 1); *length is still
       set. A null buffer with capacity 0 only measures. The host makes the folder when it
       is missing, as a system always has one; when it cannot, the path is still reported
       and nothing exists there, which PathExists tells. [main thread] */
    SPErr (*GetLocalAppDataFolder)(char* buffer, size_t capacity, size_t* length);
    /* *exists is 1 when a file, a folder or anything else exists at path (a symbolic link
       counts as what it points to), 0 when nothing does or the host cannot tell (a folder
       on the way that may not be searched). An empty path exists nowhere. [main thread] */
    SPErr (*PathExists)(const char* path, SPBoolean* exists);
    /* Creates the one folder at path, whose parent folder must exist, readable, writable
       and searchable as mode's permission bits say (owner, group, other; mode holds nothing
       beyond 0777), whatever the process's file-creation mask. kSPIOError when the folder
       cannot be made: something exists there already, the parent is missing or is not a
       folder, or the user may not write there. kSPBadParameterError for a null path or
       other bits in mode. [main thread] */
    SPErr (*CreateDirectory)(const char* path, uint32_t mode);
} OSFilesSuite;

#ifdef __cplusplus
}
#endif
