# Each folder of the house is one library whose sources are the folder's .cpp files,
# so adding a file never means editing a build file.
find_package(Threads REQUIRED)

# Gives a target an include root that holds only its own folders (as links into the
# source tree), so that a header of a layer it may not use does not compile. What it may
# use of other layers comes through the libraries it links. A folder listed together with
# some of its subfolders is a real folder in the view holding links to its own headers and
# to those subfolders only, so that a subfolder not listed (host/programs for the host
# library) stays out of sight.
function(brasmolinde_include_view target scope)
  set(view ${PROJECT_BINARY_DIR}/include-views/${target})
  foreach(dir IN LISTS ARGN)
    set(has_listed_rooms FALSE)
    foreach(other IN LISTS ARGN)
      string(FIND "${other}" "${dir}/" at)
      if(at EQUAL 0)
        set(has_listed_rooms TRUE)
      endif()
    endforeach()
    if(has_listed_rooms)
      if(IS_SYMLINK ${view}/${dir})
        file(REMOVE ${view}/${dir})
      endif()
      file(MAKE_DIRECTORY ${view}/${dir})
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
      foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        if(NOT EXISTS ${view}/${dir}/${name})
          file(CREATE_LINK ${header} ${view}/${dir}/${name} SYMBOLIC)
        endif()
      endforeach()
    elseif(NOT EXISTS ${view}/${dir})
      get_filename_component(parent ${view}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()

function(brasmolinde_area_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # A program's main() belongs to its executable, not to a library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${ARGN}")
  endif()
  add_library(${name} STATIC ${sources})
  brasmolinde_include_view(${name} PUBLIC ${ARGN})
endfunction()
