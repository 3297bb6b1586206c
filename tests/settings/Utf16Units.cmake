# brasmolinde_utf16_units, which turns the copyright setting into the version information's
# UTF-16, against a table of texts and of texts that are not UTF-8:
#   cmake -DROOT=<source tree> -P Utf16Units.cmake
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P Utf16Units.cmake")
endif()
include(${ROOT}/cmake/Utf16.cmake)

# expect(WHY UNITS ERROR BYTE...): the text made of the bytes gives the units and the error.
function(expect why expected_units expected_error)
  string(ASCII ${ARGN} text)
  brasmolinde_utf16_units("${text}" units error)
  if(NOT units STREQUAL expected_units OR NOT error STREQUAL expected_error)
    message(SEND_ERROR "${why}: units \"${units}\", error \"${error}\"; "
                       "expected \"${expected_units}\", \"${expected_error}\"")
  endif()
endfunction()

brasmolinde_utf16_units("" units error)
if(NOT units STREQUAL "" OR NOT error STREQUAL "")
  message(SEND_ERROR "an empty text: units \"${units}\", error \"${error}\"; expected none")
endif()
expect("ASCII" "0x41,0x20,0x7e" "" 65 32 126)
expect("two bytes: the copyright sign" "0xa9" "" 194 169)
expect("three bytes: an en dash" "0x2013" "" 226 128 147)
expect("three bytes: the last before the surrogates" "0xd7ff" "" 237 159 191)
expect("four bytes: a surrogate pair" "0xd835,0xdcac" "" 240 157 146 172)
expect("four bytes: the last code point" "0xdbff,0xdfff" "" 244 143 191 191)
expect("characters of each length in a row" "0x61,0xa9,0x2013,0xd835,0xdcac" ""
       97 194 169 226 128 147 240 157 146 172)

expect("a stray continuation byte" "" "byte 2 (0xa9) begins no character" 97 169)
expect("a lead byte of 0xF8" "" "byte 1 (0xf8) begins no character" 248 128 128 128 128)
expect("cut short by the end" "" "the character at byte 2 is cut short" 97 226 128)
expect("cut short by ASCII" "" "the character at byte 1 is cut short" 194 65)
expect("overlong: a two-byte slash" "" "the character at byte 1 is no Unicode character in its shortest form"
       192 175)
expect("overlong: a three-byte copyright sign" ""
       "the character at byte 1 is no Unicode character in its shortest form" 224 130 169)
expect("a surrogate" "" "the character at byte 1 is no Unicode character in its shortest form" 237 160 128)
expect("above U+10FFFF" "" "the character at byte 1 is no Unicode character in its shortest form"
       244 144 128 128)
