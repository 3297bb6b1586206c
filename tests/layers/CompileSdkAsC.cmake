# Compiles every header of the host's C interface on its own as C, so that nothing of
# C++ slips into it:  cmake -DROOT=<source tree> -DCC=<C compiler> -DOUT=<folder> -P CompileSdkAsC.cmake
file(GLOB headers ${ROOT}/platform/sdk/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers in ${ROOT}/platform/sdk")
endif()
file(MAKE_DIRECTORY ${OUT})
set(failed 0)
foreach(header IN LISTS headers)
  get_filename_component(name ${header} NAME_WE)
  set(source ${OUT}/${name}.c)
  file(WRITE ${source} "#include \"platform/sdk/${name}.h\"\n#include \"platform/sdk/${name}.h\"\nint main(void) { return 0; }\n")
  execute_process(
    COMMAND ${CC} -std=c11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I ${ROOT} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "platform/sdk/${name}.h does not compile as C:\n${out}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} header(s) of platform/sdk are not C")
endif()
