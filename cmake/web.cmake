# The browser build (emcmake, from scripts/web.sh). The same game sources as the desktop
# program; only the backends that need SQLite, libcurl, fontconfig or threads are swapped for
# the page's own (src/platform/web/), and main() becomes the page's frame callback.
set(BRICKSHOT_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page, script, module and data go")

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
# The game's sources may not include SDL's or Box2D's headers here either (cmake/boundary.cmake).
include(cmake/boundary.cmake)
brickshot_boundary(SDL SDL2/SDL.h SDL2::SDL2-static)
brickshot_boundary(Box2D box2d/box2d.h box2d::box2d)
set_source_files_properties(${WEB_GAME_SOURCES} PROPERTIES INCLUDE_DIRECTORIES "${BRICKSHOT_BOUNDARY_DIR}")
set_target_properties(brickshot PROPERTIES OUTPUT_NAME brickshot SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${BRICKSHOT_WEB_OUT}")
target_include_directories(brickshot PRIVATE src ${NLOHMANN_JSON_INCLUDE})
target_compile_options(brickshot PRIVATE ${BRICKSHOT_WARNINGS} -fexceptions)
target_compile_definitions(brickshot PRIVATE BRICKSHOT_SOURCE_DIR="/")
target_link_libraries(brickshot PRIVATE
    SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    SDL2::SDL2-static box2d::box2d)

file(WRITE ${CMAKE_BINARY_DIR}/runtime_helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The game's data and the Chinese font, packed beside the module and mounted at /.
set(BRICKSHOT_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font packed with the page")
target_link_options(brickshot PRIVATE
    -fexceptions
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
    "SHELL:--preload-file ${BRICKSHOT_WEB_FONT}@/fonts/wqy-microhei.ttc")

# The page and its host script are copied as they are.
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/page/index.html ${BRICKSHOT_WEB_OUT}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/page/host.js ${BRICKSHOT_WEB_OUT}/host.js COPYONLY)
# The string tables beside the page too: it shows its own few words (loading, a failure)
# before the game, which has them packed, has started.
file(GLOB BRICKSHOT_STRING_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/strings/*.json)
foreach(table ${BRICKSHOT_STRING_TABLES})
  get_filename_component(name ${table} NAME)
  configure_file(${table} ${BRICKSHOT_WEB_OUT}/strings/${name} COPYONLY)
endforeach()
