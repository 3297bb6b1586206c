# Fails when a source under ROOT includes a header of a layer it may not use:
#   cmake -DROOT=<source tree> -P CheckIncludes.cmake
# The arrows of the house point one way: plugin and base never reach the host; the
# framework reaches only the host's C interface; the C interface reaches nothing; the host
# never reaches the framework or the plug-in, and the host library never reaches its
# command-line program. A rule is "area|forbidden prefixes[|subfolder of area it spares]".
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckIncludes.cmake")
endif()

set(rules
  "plugin|host/"
  "base|host/"
  "platform/core|host/,base/,plugin/"
  "platform/sdk|host/,base/,plugin/,platform/core/"
  "host|platform/core/,base/,plugin/"
  "host|host/programs/|host/programs")

set(violations 0)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 area)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files ${ROOT}/${area}/*.h ${ROOT}/${area}/*.hpp ${ROOT}/${area}/*.c ${ROOT}/${area}/*.cpp)
  list(LENGTH parts fields)
  if(fields GREATER 2)
    list(GET parts 2 spared)
    list(FILTER files EXCLUDE REGEX "^${ROOT}/${spared}/")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      # A relative climb ("../host/X.h") lands in the same place as the plain path.
      string(REGEX REPLACE "^((\\.\\.?)/)+" "" target "${target}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH shown ${ROOT} ${file})
          message(SEND_ERROR "${shown}: includes ${target}, but ${area}/ may not use ${prefix}")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the layers the wrong way")
endif()
