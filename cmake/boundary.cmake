# The platform boundary, kept by the build: game code (and the start-up) reaches SDL, Box2D,
# SQLite, libcurl and fontconfig only through src/platform/. Linking them PRIVATE keeps their
# include folders from the game, but most of their headers also sit in a folder every target
# searches (/usr/include), so a stand-in of the same name for each of them, searched first,
# stops the compile with a message that says what to do instead.
#
#   brickshot_boundary(LIBRARY HEADER TARGET)  stand-ins for every header of LIBRARY, found
#                                              beside HEADER ("box2d/box2d.h") in TARGET's
#                                              include folders or the compiler's own
#   brickshot_platform_boundary(TARGET)        TARGET may not include any of them
#
# The stand-ins are made at configure time, only rewritten when they change.

set(BRICKSHOT_BOUNDARY_DIR "${CMAKE_BINARY_DIR}/platform_boundary")

# brickshot_stand_in(LIBRARY PREFIX NAMES...): the stand-ins PREFIX/NAME.
function(brickshot_stand_in library prefix)
  foreach(name ${ARGN})
    file(CONFIGURE OUTPUT "${BRICKSHOT_BOUNDARY_DIR}/${prefix}${name}" @ONLY CONTENT
"// Made by the build (cmake/boundary.cmake): game code does not include ${library} headers.
#error \"${prefix}${name} is ${library}'s: game code reaches ${library} only through a header in src/platform/ (the platform layer), never directly\"
")
  endforeach()
endfunction()

function(brickshot_boundary library header target)
  get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT folders)
    set(folders "")
  endif()
  set(found "")
  foreach(folder ${folders} ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    if(EXISTS "${folder}/${header}")
      set(found "${folder}")
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "boundary: cannot find ${header} of ${target} to stand in for")
  endif()
  # "box2d/box2d.h": every header of box2d/; "sqlite3.h": the library's headers beside it.
  get_filename_component(subfolder "${header}" DIRECTORY)
  if(subfolder)
    file(GLOB headers RELATIVE "${found}/${subfolder}" "${found}/${subfolder}/*.h")
    brickshot_stand_in(${library} "${subfolder}/" ${headers})
  else()
    get_filename_component(stem "${header}" NAME_WE)
    file(GLOB headers RELATIVE "${found}" "${found}/${stem}*.h")
  endif()
  # SDL's headers are reached as <SDL2/SDL.h> and, through its own folder, as <SDL.h>.
  if(NOT subfolder OR subfolder STREQUAL "SDL2")
    brickshot_stand_in(${library} "" ${headers})
  endif()
endfunction()

function(brickshot_platform_boundary target)
  target_include_directories(${target} BEFORE PRIVATE "${BRICKSHOT_BOUNDARY_DIR}")
endfunction()
