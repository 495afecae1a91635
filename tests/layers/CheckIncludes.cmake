# cmake -DTESS_SOURCE_DIR=... [-DTESS_LAYERS_FILE=...] -P CheckIncludes.cmake
# Every project header that a layer's file includes ("folder/...") belongs to that layer
# or to one under it, and the game's layers include of platform/ only its interfaces.
# In a layer with rooms (tess_rooms), every file lies in a room and includes headers of
# its own room or of rooms under it.
# Prints each file that breaks a rule and fails when there is one.

cmake_minimum_required(VERSION 3.25)

if(NOT TESS_LAYERS_FILE)
  set(TESS_LAYERS_FILE ${TESS_SOURCE_DIR}/cmake/TessLayers.cmake)
endif()
include(${TESS_LAYERS_FILE})

# The room of `path` (relative to the source root) within `layer`'s folder: its first
# subfolder there, or empty for a file in the folder itself.
function(tess_room_of layer path out)
  string(LENGTH "${TESS_LAYER_FOLDER_${layer}}/" length)
  string(SUBSTRING "${path}" ${length} -1 rest)
  set(room "")
  if(rest MATCHES "^([^/]+)/")
    set(room ${CMAKE_MATCH_1})
  endif()
  set(${out} ${room} PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(layer IN LISTS TESS_LAYER_TARGETS)
  tess_layers_below(${layer} below)
  set(rooms ${TESS_ROOMS_${layer}})
  file(GLOB_RECURSE files RELATIVE ${TESS_SOURCE_DIR}
       ${TESS_SOURCE_DIR}/${TESS_LAYER_FOLDER_${layer}}/*.h
       ${TESS_SOURCE_DIR}/${TESS_LAYER_FOLDER_${layer}}/*.cpp
       ${TESS_SOURCE_DIR}/${TESS_LAYER_FOLDER_${layer}}/*.c)
  foreach(file IN LISTS files)
    tess_layer_of(${file} owner)
    if(NOT owner STREQUAL layer)
      continue() # a folder inside this one that is a layer of its own (core/app)
    endif()
    set(room "")
    if(rooms)
      tess_room_of(${layer} ${file} room)
      list(FIND rooms "${room}" roomRank)
      if(roomRank LESS 0)
        message("${file}: lies in no room of ${layer} (${rooms})")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
    endif()
    file(STRINGS ${TESS_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(included MATCHES "^(tests|tools|benchmarks|fuzz)/")
        message("${file}: includes ${included}, which no layer may include")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
      tess_layer_of(${included} target)
      if(target STREQUAL layer AND room)
        tess_room_of(${layer} ${included} includedRoom)
        list(FIND rooms "${includedRoom}" includedRank)
        if(includedRank GREATER roomRank)
          message("${file}: includes ${included} of room ${includedRoom}, which is not under "
                  "room ${room} of ${layer}")
          math(EXPR faults "${faults} + 1")
        endif()
        continue()
      endif()
      if(NOT target OR target STREQUAL layer)
        continue() # the file's own layer, or a header of no layer
      endif()
      if(NOT target IN_LIST below)
        message("${file}: includes ${included} of ${target}, which is not under ${layer}")
        math(EXPR faults "${faults} + 1")
      elseif(TESS_LAYER_GAME_${layer} AND target STREQUAL "tess_platform")
        string(REGEX REPLACE "^platform/" "" name "${included}")
        if(NOT name IN_LIST TESS_PLATFORM_INTERFACES)
          message("${file}: includes ${included}, which is not one of the platform's interfaces "
                  "(TESS_PLATFORM_INTERFACES in cmake/TessLayers.cmake)")
          math(EXPR faults "${faults} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the layers and rooms")
endif()
message("The includes of every layer and room go down the stack")
