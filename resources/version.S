/* The plug-in's version information. The host reads this section from the file before
   it loads any code. Little-endian: 16-bit layout version 1, language, code page and
   string count; the fixed file version and product version as four 16-bit numbers each
   (major, minor, patch, build); then per string the 16-bit lengths of its key and value
   in UTF-16 units, each counting its terminating NUL, followed by key and value in
   UTF-16 (code page 0x04B0). QB_COPYRIGHT_UTF16, the maker's copyright line, comes from
   the build settings as UTF-16 code units (cmake/Utf16.cmake), since .string16 widens each
   byte on its own and so writes ASCII only. */

.macro string key, value
        .short  (.Lkeyend\@ - .Lkey\@) / 2, (.Lvalueend\@ - .Lkeyend\@) / 2
.Lkey\@:
        .string16 "\key"
.Lkeyend\@:
        .string16 "\value"
.Lvalueend\@:
.endm

/* The same with the value as UTF-16 code units, without the terminating NUL. */
.macro unitsstring key, units:vararg
        .short  (.Lkeyend\@ - .Lkey\@) / 2, (.Lvalueend\@ - .Lkeyend\@) / 2
.Lkey\@:
        .string16 "\key"
.Lkeyend\@:
        .ifnb   \units
        .short  \units
        .endif
        .short  0
.Lvalueend\@:
.endm

        .section .vers, "a"
        .balign 4
        .short  1                                  /* layout version */
        .short  0x0409                             /* language: English (United States) */
        .short  0x04B0                             /* code page: UTF-16 */
        .short  9                                  /* string count */
        .short  16, 0, 0, 0                        /* file version */
        .short  16, 0, 0, 0                        /* product version */
        string  "CompanyName", "Quorbel"
        string  "FileDescription", "Adobe Illustrator CS6 Plug-in"
        string  "FileVersion", "16.0.1"
        string  "InternalName", "Brasmolinde"
        unitsstring "LegalCopyright", QB_COPYRIGHT_UTF16
        string  "OriginalFilename", "Brasmolinde.aip"
        string  "ProductName", "Brasmolinde plugin"
        string  "ProductVersion", "16.0.1"
        unitsstring "Copyright", QB_COPYRIGHT_UTF16

        .section .note.GNU-stack, "", @progbits
