# What an installed game brings besides the program and its data: the desktop entry, the icon
# at the usual sizes, the AppStream metadata, the manual page and the package's documents; and
# the Debian package made of it all (the `package` target, or scripts/package.sh).
set(BRICKSHOT_APP_ID org.brickshot.brickshot CACHE STRING "The desktop entry's, the icon's and the metadata's id")
# AppStream takes screenshots only by web address: the package's build writes the picture into
# <build>/media/, to be published at this address.
set(BRICKSHOT_MEDIA_URL https://brickshot.invalid/media CACHE STRING "Where the published screenshots live")
set(BRICKSHOT_SUMMARY "Aim, fire a volley of balls and break the bricks")
set(BRICKSHOT_SUMMARY_ZH "瞄准，发射一串小球，击碎砖块")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# The release comes from the newest entry of the changelog, which must name this version.
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
file(STRINGS ${packaging}/changelog changelog)
list(GET changelog 0 newest)
if(NOT newest MATCHES "^brickshot \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: its newest entry \"${newest}\" is not for version ${PROJECT_VERSION}; add one")
endif()
foreach(line ${changelog})
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    # Two digits for the day and the month.
    string(LENGTH "${CMAKE_MATCH_1}" day_digits)
    set(day ${CMAKE_MATCH_1})
    if(day_digits EQUAL 1)
      set(day 0${day})
    endif()
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(BRICKSHOT_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
    break()
  endif()
endforeach()
if(NOT BRICKSHOT_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: the newest entry has no \" -- name <address>  date\" line")
endif()

# The game's name, as its string tables write it in English and in Chinese.
foreach(language en zh)
  set(table ${CMAKE_SOURCE_DIR}/assets/strings/${language}.json)
  file(READ ${table} strings)
  string(JSON BRICKSHOT_NAME_${language} GET "${strings}" strings game.title)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
endforeach()

set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
configure_file(${packaging}/app.desktop.in ${desktop_out}/${BRICKSHOT_APP_ID}.desktop @ONLY)
configure_file(${packaging}/metainfo.xml.in ${desktop_out}/${BRICKSHOT_APP_ID}.metainfo.xml @ONLY)

set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(desktop_files)
foreach(size ${icon_sizes})
  set(png ${desktop_out}/icons/${size}/${BRICKSHOT_APP_ID}.png)
  # Ninja makes the folders of a rule's outputs, make does not: the rule makes its own.
  add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging}/brickshot.svg
      DEPENDS ${packaging}/brickshot.svg VERBATIM)
  list(APPEND desktop_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page is the program's own --help and --version with the sections of brickshot.h2m
# and the keys of README.md's table (cmake/man_keys.cmake), so it lists what the README does.
add_custom_command(OUTPUT ${desktop_out}/keys.h2m
    COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md -DOUT=${desktop_out}/keys.h2m
            -P ${CMAKE_SOURCE_DIR}/cmake/man_keys.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/man_keys.cmake VERBATIM)
add_custom_command(OUTPUT ${desktop_out}/brickshot.6.gz
    COMMAND ${HELP2MAN} --section=6 --no-info --include=${packaging}/brickshot.h2m
            --include=${desktop_out}/keys.h2m --output=${desktop_out}/brickshot.6 $<TARGET_FILE:brickshot>
    COMMAND ${GZIP} -9nf ${desktop_out}/brickshot.6
    DEPENDS brickshot ${packaging}/brickshot.h2m ${desktop_out}/keys.h2m VERBATIM)
add_custom_command(OUTPUT ${desktop_out}/changelog.gz
    COMMAND ${GZIP} -9nc ${packaging}/changelog > ${desktop_out}/changelog.gz
    DEPENDS ${packaging}/changelog)
list(APPEND desktop_files ${desktop_out}/brickshot.6.gz ${desktop_out}/changelog.gz)
add_custom_target(desktop_files ALL DEPENDS ${desktop_files})

install(FILES ${packaging}/brickshot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BRICKSHOT_APP_ID}.svg)
install(FILES ${desktop_out}/${BRICKSHOT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${BRICKSHOT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_out}/brickshot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${desktop_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: brickshot_<version>_<arch>.deb, its dependencies read from the libraries
# the program links (dpkg-shlibdeps) plus the font it draws its texts with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait balls-and-bricks shooter")
set(CPACK_PACKAGE_DESCRIPTION "Drag to aim, let go to fire a volley of balls that bounce around the field
and break the rows of bricks coming down. Every ball that touches a brick
takes one from its number; a brick at zero bursts. Green rings add a ball to
every later volley, gold coins buy ball skins in the shop.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "brickshot developers <brickshot@brickshot.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
# SDL's message box (a second start on a data folder in use) draws with the X server's own
# fonts, which need these for Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-wqy)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
