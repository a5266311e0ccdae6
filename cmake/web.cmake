# The browser build (emcmake, from scripts/web.sh). The same game sources as the desktop
# program; only the backends that need SQLite, libcurl, fontconfig or threads are swapped for
# the page's own (src/platform/web/), and main() becomes the page's frame callback.
set(BRICKSHOT_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "The page's folder: its files and nothing else")
# Chosen on the page benchmark (bench/web_opt_compare.sh): the smallest module whose frames
# are no slower.
set(BRICKSHOT_WEB_OPT "-O2" CACHE STRING "Optimisation of the page's module, compiled and linked")
set(CMAKE_CXX_FLAGS_RELEASE "${BRICKSHOT_WEB_OPT} -DNDEBUG")

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image decodes PNG with its built-in stb reader here; its package file still asks for
# libpng, which the page does not need.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp REQUIRED)

include(${CMAKE_SOURCE_DIR}/cmake/sources.cmake)
brickshot_sources(WEB_SOURCES WITHOUT ${BRICKSHOT_DESKTOP_ONLY})
brickshot_sources(WEB_GAME_SOURCES WITHOUT platform ${BRICKSHOT_DESKTOP_ONLY})

# One executable from all sources: there is no static archive to drop self-registering types.
add_executable(brickshot ${WEB_SOURCES})
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
brickshot_layer_check(brickshot)
# The game's sources may not include SDL's or Box2D's headers here either (cmake/boundary.cmake).
include(cmake/boundary.cmake)
brickshot_boundary(SDL SDL2/SDL.h SDL2::SDL2-static)
brickshot_boundary(Box2D box2d/box2d.h box2d::box2d)
set_source_files_properties(${WEB_GAME_SOURCES} PROPERTIES INCLUDE_DIRECTORIES "${BRICKSHOT_BOUNDARY_DIR}")
set_target_properties(brickshot PROPERTIES OUTPUT_NAME brickshot SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${BRICKSHOT_WEB_OUT}")
target_include_directories(brickshot PRIVATE src ${NLOHMANN_JSON_INCLUDE})
# WebAssembly's own exceptions: emscripten's JavaScript ones route every call that may throw
# through a JavaScript wrapper, which costs frame time and module size.
target_compile_options(brickshot PRIVATE ${BRICKSHOT_WARNINGS} -fwasm-exceptions)
target_compile_definitions(brickshot PRIVATE BRICKSHOT_SOURCE_DIR="/")
target_link_libraries(brickshot PRIVATE
    SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    SDL2::SDL2-static box2d::box2d)

file(WRITE ${CMAKE_BINARY_DIR}/runtime_helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The font, cut to the glyphs of the game's texts (build.json, scenes, templates and any string
# table under assets/, the texts the code draws, printable ASCII); a text the font cannot draw
# fails the build.
set(BRICKSHOT_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font cut for the page")
# Debian's fontTools belongs to Debian's python.
find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE BRICKSHOT_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE BRICKSHOT_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(page_font ${CMAKE_BINARY_DIR}/font/brickshot.ttf)
add_custom_command(OUTPUT ${page_font}
    COMMAND ${DEBIAN_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/cut_font.py --font ${BRICKSHOT_WEB_FONT}
            --out ${page_font} --chars ${CMAKE_BINARY_DIR}/font/characters.txt
            ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/cut_font.py ${BRICKSHOT_WEB_FONT} ${BRICKSHOT_ASSET_FILES}
            ${BRICKSHOT_TEXT_SOURCES}
    VERBATIM)
add_custom_target(page_font DEPENDS ${page_font})
add_dependencies(brickshot page_font)

# The game's data and the font, packed beside the module and mounted at /; the pack is remade
# when either changes.
set_property(TARGET brickshot APPEND PROPERTY LINK_DEPENDS ${page_font} ${BRICKSHOT_ASSET_FILES})
target_link_options(brickshot PRIVATE
    -fwasm-exceptions
    # SDL's renderer needs no WebGL extension; enabling every one the browser has costs the
    # first frame tens of milliseconds.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # SDL's audio code calls these helpers of the runtime without declaring them; read from a
    # file because make would mangle their "$".
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/runtime_helpers.json"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_brickshot_state','_brickshot_frame_stats','_brickshot_element_rect']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${page_font}@/fonts/brickshot.ttf")

# The page: its document and host script as they are, the app manifest, the icons, the string
# tables, and last the service worker, stamped with the list and the digest of every other file
# of the folder.
set(page_src ${CMAKE_SOURCE_DIR}/src/platform/web/page)
set(page_files)
foreach(file index.html host.js manifest.webmanifest)
  add_custom_command(OUTPUT ${BRICKSHOT_WEB_OUT}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${page_src}/${file} ${BRICKSHOT_WEB_OUT}/${file}
      DEPENDS ${page_src}/${file} VERBATIM)
  list(APPEND page_files ${BRICKSHOT_WEB_OUT}/${file})
endforeach()
add_custom_command(OUTPUT ${BRICKSHOT_WEB_OUT}/icon.svg
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/brickshot.svg ${BRICKSHOT_WEB_OUT}/icon.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/brickshot.svg VERBATIM)
list(APPEND page_files ${BRICKSHOT_WEB_OUT}/icon.svg)
foreach(size 32 192 512)
  # The folder is made here, not left to the order of the targets (the program's link makes it).
  add_custom_command(OUTPUT ${BRICKSHOT_WEB_OUT}/icon-${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${BRICKSHOT_WEB_OUT}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${BRICKSHOT_WEB_OUT}/icon-${size}.png
              ${CMAKE_SOURCE_DIR}/packaging/brickshot.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/brickshot.svg VERBATIM)
  list(APPEND page_files ${BRICKSHOT_WEB_OUT}/icon-${size}.png)
endforeach()
# The string tables beside the page too: it shows its own few words (loading, a failure)
# before the game, which has them packed, has started.
file(GLOB BRICKSHOT_STRING_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/strings/*.json)
foreach(table ${BRICKSHOT_STRING_TABLES})
  get_filename_component(name ${table} NAME)
  add_custom_command(OUTPUT ${BRICKSHOT_WEB_OUT}/strings/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${table} ${BRICKSHOT_WEB_OUT}/strings/${name}
      DEPENDS ${table} VERBATIM)
  list(APPEND page_files ${BRICKSHOT_WEB_OUT}/strings/${name})
endforeach()
add_custom_target(page ALL
    COMMAND ${CMAKE_COMMAND} -DPAGE=${BRICKSHOT_WEB_OUT} -DTEMPLATE=${page_src}/service_worker.js
            -P ${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake
    DEPENDS ${page_files} ${page_src}/service_worker.js ${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake
    VERBATIM)
add_dependencies(page brickshot)
