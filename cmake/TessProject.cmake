# Shared settings and helpers for every target of the project.

set(TESS_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)

if(TESS_SANITIZE)
  add_compile_options(-fsanitize=${TESS_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TESS_SANITIZE})
endif()

# Fuzzing needs clang's coverage hooks in every library the harnesses reach.
if(TESS_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESS_BUILD_FUZZERS needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/TessLayers.cmake)

# The compiler cache, where the machine has one (TESS_CCACHE=OFF turns it off). Paths
# are cached relative to the source folder and the working folder is left out of the
# hash, so a clone in another folder of the same machine reuses what an earlier build
# compiled.
option(TESS_CCACHE "Compile through ccache when it is installed" ON)
macro(tess_use_compiler_cache)
  if(TESS_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(TESS_CCACHE_PROGRAM ccache)
    if(TESS_CCACHE_PROGRAM)
      set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
          CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${TESS_CCACHE_PROGRAM})
      set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
      set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
      # The unity build includes each file by its full path, so __FILE__ (in every test's
      # registration) would name the folder and no other clone could use the result.
      add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
    endif()
  endif()
endmacro()

# The unity build: each target's files are compiled a batch at a time, so the headers they
# share are parsed once a batch instead of once a file (TESS_UNITY_BUILD=OFF compiles file
# by file). Two files of one target that define the same internal name (in an anonymous
# namespace, or static) cannot share a batch: the second one is listed with
# tess_unity_apart in its target's CMakeLists.txt (by its path from there), or the name
# is made one.
option(TESS_UNITY_BUILD "Compile each target's files in batches" ON)
set(CMAKE_UNITY_BUILD ${TESS_UNITY_BUILD})
set(TESS_UNITY_BATCH_SIZE 8 CACHE STRING "Files in one batch of the unity build (0: a target's files in one)")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TESS_UNITY_BATCH_SIZE})
# GCC takes a file of the batch for a header and warns of every test fixture in an
# anonymous namespace; compiled alone, the same file is fine.
if(TESS_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TESS_WARNINGS $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# tess_unity_apart(FILES...): files of this folder's targets compiled on their own in
# the unity build, each because it defines an internal name another file of its target
# defines too. A name that is no file here (one moved away) stops the configure, for it
# would keep nothing apart.
function(tess_unity_apart)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      message(FATAL_ERROR "tess_unity_apart: ${CMAKE_CURRENT_SOURCE_DIR} has no file ${file}")
    endif()
  endforeach()
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The SDL barrier: a folder of headers named as SDL's own (each header of the SDL2
# package, as <NAME> and as <SDL2/NAME>) whose only line stops the build with a message.
# Put in front of a target's include path it keeps SDL out of that target's files even
# though the system's include folder reaches SDL's headers too.
function(tess_make_sdl_barrier)
  set(dir ${PROJECT_BINARY_DIR}/sdl-barrier)
  set(message "SDL is seen by the platform layer alone: use its interfaces (CRenderer, CCoreInput, CAudioSystem, the TGA loader)")
  foreach(include IN LISTS SDL2_INCLUDE_DIRS)
    file(GLOB headers RELATIVE ${include} ${include}/*.h)
    foreach(header IN LISTS headers)
      file(CONFIGURE OUTPUT ${dir}/${header} CONTENT "#error \"${message}\"\n")
      file(CONFIGURE OUTPUT ${dir}/SDL2/${header} CONTENT "#error \"${message}\"\n")
    endforeach()
  endforeach()
  set(TESS_SDL_BARRIER_DIR ${dir} PARENT_SCOPE)
endfunction()

# How every file of a layer but the platform's is compiled: warnings on, and the SDL
# barrier in front of the include path.
function(tess_layer_compile_settings target)
  target_compile_options(${target} PRIVATE ${TESS_WARNINGS})
  target_include_directories(${target} BEFORE PRIVATE ${TESS_SDL_BARRIER_DIR})
endfunction()

# tess_library(NAME [SEES_SDL] [EXCLUDE_DIRS d...] [PUBLIC libs...] [PRIVATE libs...])
# Builds every .cpp below the current folder, its rooms' included (recursively), into a
# static library. New files join the build without editing any list, so parallel work
# never fights over one.
# Only a library marked SEES_SDL (the platform) may include SDL's headers; every other
# one has the SDL barrier in front of its include path.
function(tess_library name)
  cmake_parse_arguments(T "SEES_SDL" "" "EXCLUDE_DIRS;PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS T_EXCLUDE_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(T_SEES_SDL)
      target_compile_options(${name} PRIVATE ${TESS_WARNINGS})
    else()
      tess_layer_compile_settings(${name})
    endif()
    target_link_libraries(${name} PUBLIC ${T_PUBLIC} PRIVATE ${T_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${T_PUBLIC} ${T_PRIVATE})
  endif()
endfunction()

# Every link between the project's libraries goes down the stack of TessLayers.cmake:
# a layer that links itself to a layer above it (or beside it) stops the configure, so
# the build graph can hold no cycle.
function(tess_check_layer_links)
  foreach(layer IN LISTS TESS_LAYER_TARGETS)
    if(NOT TARGET ${layer})
      continue()
    endif()
    tess_layers_below(${layer} allowed)
    get_target_property(type ${layer} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${layer} LINK_LIBRARIES)
    endif()
    get_target_property(interfaceLinks ${layer} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interfaceLinks)
      string(REGEX MATCHALL "tess_[A-Za-z0-9_]+" names "${link}")
      foreach(used IN LISTS names)
        if(NOT used IN_LIST allowed)
          message(FATAL_ERROR "${layer} links ${used}, which is not a layer under it (cmake/TessLayers.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# tess_program(NAME SOURCES... LIBS ...): a program, behind the SDL barrier too.
function(tess_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tess_layer_compile_settings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
endfunction()
