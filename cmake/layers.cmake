# The layers of src/, kept by the build. Each line below is one layer, bottom up; a folder
# includes its own headers and those of the folders on lower lines, never a peer's on its own line
# nor one above it. A lower folder that must tell a higher one emits a signal
# (platform/scene/signal.h) and the higher one listens. The platform's backends sit above the game:
# only app/, which picks them, includes them.
#
#   brickshot_layer_check(TARGET...)  the TARGETs build only once every include of src/ keeps
#                                     to the layers (cmake/check_layers.cmake, run again whenever
#                                     a source or header changes)
set(BRICKSHOT_LAYERS
  "platform/base"
  "platform/sweep"
  "platform/data"
  "platform/store"
  "platform/scene"
  "platform/i18n"
  "platform/drawing platform/input platform/physics platform/audio platform/device"
  "platform/ui"
  "platform/host"
  "game"
  "settings ads device"
  "gui_effects"
  "feedback"
  "flow"
  "shop"
  "shooting"
  "playfield"
  "screens"
  "platform/box2d platform/sdl platform/headless platform/sqlite platform/curl platform/web platform/android platform/desktop_host"
  "app")

function(brickshot_layer_check)
  file(GLOB_RECURSE layer_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  # The layers go to the script as one argument: lines by "|", folders by spaces.
  list(JOIN BRICKSHOT_LAYERS "|" layers)
  add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src "-DLAYERS=${layers}" -DSTAMP=${stamp}
              -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
      DEPENDS ${layer_files} ${CMAKE_SOURCE_DIR}/cmake/layers.cmake ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
      COMMENT "Checking that every include keeps to the layers of src/"
      VERBATIM)
  add_custom_target(layers_checked DEPENDS ${stamp})
  foreach(target ${ARGN})
    add_dependencies(${target} layers_checked)
  endforeach()
endfunction()
