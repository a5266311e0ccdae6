# The program's sources, listed once for both builds: every .cpp under src/ belongs to it, and a
# build leaves out only the folders of the other build's backends and main loop. A new folder or
# class (self-registering components among them) is picked up by the window and the page alike.
file(GLOB_RECURSE BRICKSHOT_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)

# Folders under src/ that only one build compiles. The JNI bridge needs a Java VM: Android
# builds compile it, and here only its test (tests/jni), against the JDK.
set(BRICKSHOT_JNI_ONLY platform/android/jni_android_bridge.cpp)
set(BRICKSHOT_DESKTOP_ONLY platform/sqlite platform/curl platform/desktop_host app/desktop ${BRICKSHOT_JNI_ONLY})
set(BRICKSHOT_WEB_ONLY platform/web app/web ${BRICKSHOT_JNI_ONLY})

# brickshot_sources(OUT [IN folder...] [WITHOUT folder...]): the sources under src/ that lie in
# one of the IN folders (all when none is named) and in none of the WITHOUT folders. A folder is
# a path under src/, such as platform/web, or app/desktop/main.cpp for a single file.
function(brickshot_sources out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "IN;WITHOUT")
  set(sources)
  foreach(source ${BRICKSHOT_ALL_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${source})
    set(keep TRUE)
    if(arg_IN)
      set(keep FALSE)
      foreach(folder ${arg_IN})
        if(rel STREQUAL folder OR rel MATCHES "^${folder}/")
          set(keep TRUE)
        endif()
      endforeach()
    endif()
    foreach(folder ${arg_WITHOUT})
      if(rel STREQUAL folder OR rel MATCHES "^${folder}/")
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The program's version, for --version; only the file that prints it is rebuilt when it changes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/command_line.cpp PROPERTIES
    COMPILE_DEFINITIONS "BRICKSHOT_VERSION=\"${PROJECT_VERSION}\"")
