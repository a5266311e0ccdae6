# cmake -DSOURCE_DIR=src -DLAYERS="a|b c|d" -DSTAMP=file -P check_layers.cmake
# Fails, listing every include of SOURCE_DIR that runs up the layers (cmake/layers.cmake) or
# sideways to a peer, and every file in a folder no layer names; touches STAMP when there is none.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" lines "${LAYERS}")
set(folders "")
set(level 0)
foreach(line ${lines})
  string(REPLACE " " ";" members "${line}")
  foreach(folder ${members})
    list(APPEND folders ${folder})
    set(level_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# layer_folder(PATH OUT): the declared folder PATH (relative to SOURCE_DIR) lies in, or "".
function(layer_folder path out)
  foreach(folder ${folders})
    if(path MATCHES "^${folder}/")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT files)
set(problems "")
foreach(file ${files})
  layer_folder(${file} own)
  if(own STREQUAL "")
    list(APPEND problems "src/${file}: its folder is on no line of cmake/layers.cmake; add it where it belongs")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${include}")
    # Only the project's own headers, named from src/ as every include here names them.
    if(NOT EXISTS ${SOURCE_DIR}/${header})
      continue()
    endif()
    layer_folder(${header} theirs)
    if(theirs STREQUAL "" OR theirs STREQUAL own)
      continue()
    endif()
    if(level_of_${theirs} GREATER level_of_${own})
      list(APPEND problems "src/${file}: includes \"${header}\", but ${theirs}/ is above ${own}/")
    elseif(level_of_${theirs} EQUAL level_of_${own})
      list(APPEND problems "src/${file}: includes \"${header}\", but ${theirs}/ is a peer of ${own}/ on the same layer")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " listed)
  # Indented lines are printed as they are, not wrapped.
  message(FATAL_ERROR "  ${count} include(s) break the layers of src/ (cmake/layers.cmake, bottom up):\n"
                      "  a folder includes only folders on lower lines; a lower one that must tell a\n"
                      "  higher one emits a signal (platform/scene/signal.h) and the higher one listens.\n"
                      "  ${listed}\n")
endif()
file(TOUCH ${STAMP})
