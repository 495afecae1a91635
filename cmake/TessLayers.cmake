# The layers of the project, lowest first: one target per folder, each standing on the
# one named BELOW it (and so on everything under that). A layer links only layers under
# it, and its files include headers only of their own folder and of the layers under it.
# The root CMakeLists checks the links at every configure (tess_check_layer_links); the
# test layers.includes checks the includes of every file (tests/layers/CheckIncludes.cmake).
#
# GAME marks the game's own layers: they reach the platform only through its interfaces
# (TESS_PLATFORM_INTERFACES below), never through a back-end or SDL. The application
# shell makes the back-ends and so may include any platform header; only tess_platform
# compiles against SDL's headers (every other project target gets headers of SDL's names
# that stop the build; see tess_sdl_barrier in TessProject.cmake).
#
# Inside a layer, ROOMS (tess_rooms below) name its subfolders, lowest first: each holds
# one kind of thing, and its files include headers of their own room and the rooms under
# it, never up: a lower room reaches a higher one through an interface it holds and the
# higher one implements (world/session/GameServices.h, frontend/flow/FlowScreen.h).
#
# Included by the project and by scripts run with cmake -P; it only sets variables.

macro(tess_layer target folder)
  cmake_parse_arguments(_L "GAME" "BELOW" "" ${ARGN})
  list(APPEND TESS_LAYER_TARGETS ${target})
  set(TESS_LAYER_FOLDER_${target} ${folder})
  set(TESS_LAYER_BELOW_${target} ${_L_BELOW})
  set(TESS_LAYER_GAME_${target} ${_L_GAME})
endmacro()

set(TESS_LAYER_TARGETS "")
tess_layer(tess_utility      utility/source)
tess_layer(tess_core         core          BELOW tess_utility)
tess_layer(tess_platform     platform      BELOW tess_core)
tess_layer(tess_presentation presentation  BELOW tess_platform GAME)
tess_layer(tess_world        world         BELOW tess_presentation GAME)
tess_layer(tess_ships        ships         BELOW tess_world GAME)
tess_layer(tess_frontend     frontend      BELOW tess_ships GAME)
tess_layer(tess_app          core/app      BELOW tess_frontend)
# The unpacker stands on the utility library alone.
tess_layer(tess_kestrup      kestrup       BELOW tess_utility)

# tess_rooms(target ROOMS room...): the rooms of a layer's folder, lowest first. Every
# file of the layer lies in one of them.
macro(tess_rooms target)
  cmake_parse_arguments(_R "" "" "ROOMS" ${ARGN})
  set(TESS_ROOMS_${target} ${_R_ROOMS})
endmacro()

# Sprites, animation, fonts and GUI.
tess_rooms(tess_presentation ROOMS
  sprites     # the sprite bank, sprite files, references, instances, animated and tiled
  collision   # collision shapes and their tags
  bodies      # object bodies read from definitions
  animation   # animation sets: their sprites, waypoint paths and keyframe tracks
  fonts       # bitmap fonts
  gui         # the GUI manager, skins, layouts and the control classes
  cas         # the ".cas" animation player
  textpages   # typed text pages
  hud)        # the HUD's gauge and what its pieces ask of the game

# The game world.
tess_rooms(tess_world ROOMS
  links       # what the world needs of the layers above, and its answers while none is there
  session     # what the rooms ask of the running game: its services, run state, controls, level
  objects     # the object table, the factory, the object base, quadtree, push grid and camera
  effects     # the effect cache, effect definitions, particles, emitters, lasers and sounds
  backdrop    # the playfield's backdrop and the front end's
  warp        # the warp table and the sequences of ships, enemies and the station
  asteroids   # asteroids, gems, their definitions and fields
  zones       # zones: definitions, node state, attack groups, spawns, save block, galaxy map
  game)       # the game singleton: it owns the level's parts, the clock and the links

# The front end, the campaign and the game flow.
tess_rooms(tess_frontend ROOMS
  clock       # the real-time clock the front end's screens, gates and music read
  files       # where the player's files live, how they are written and tagged
  layouts     # a layout file's page of controls, as screens, the flow and the director show it
  records     # the pilot record, the hall of fame and score codes
  campaign    # campaign progress: gem stocks, research, store, station, and their rules
  options     # the player's options, music and key map
  hud         # the in-flight HUD
  saves       # the save slots and the blocks of a save (the director's too)
  flow        # the game-flow controller: modes, the screen table and what it asks of a screen,
              # the loading picture, links, survival rules, saving and loading runs, the
              # running campaign's installation
  screens     # the front-end screens
  director)   # the sequence director: sequences, tutorial, chats, the last zone's ending

# What the game's layers may include of platform/: the renderer, its vertices and input
# rings, input and key codes, audio and its streams, the TGA loader, debug output.
set(TESS_PLATFORM_INTERFACES
  Renderer.h ScreenVertex.h VertexBuffer.h InputRing.h
  CoreInput.h input/DikCodes.h
  AudioSystem.h AudioStream.h
  Tga.h DebugOutput.h)

# Every layer under `target` (not itself), nearest first.
function(tess_layers_below target out)
  set(result "")
  set(layer ${TESS_LAYER_BELOW_${target}})
  while(layer)
    list(APPEND result ${layer})
    set(layer ${TESS_LAYER_BELOW_${layer}})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The layer whose folder holds `path` (relative to the source root): the longest folder
# that starts the path, so core/app/ belongs to tess_app and core/ to tess_core. Empty
# for files of no layer (tools, tests, benchmarks, fuzz).
function(tess_layer_of path out)
  set(best "")
  set(bestLength 0)
  foreach(layer IN LISTS TESS_LAYER_TARGETS)
    set(folder "${TESS_LAYER_FOLDER_${layer}}/")
    string(LENGTH "${folder}" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL folder AND length GREATER bestLength)
      set(best ${layer})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()
