# cmake -DSCRIPT=cmake/check_layers.cmake -DWORK=folder -P check_layers_test.cmake
# The layer check over small source trees: what it lets through and what it stops, and what it
# says then.
cmake_minimum_required(VERSION 3.25)

set(layers "base|mid peer|top platform/low|platform/high")

# check(NAME EXPECT_OK EXPECT_TEXT FILE=CONTENT...): a tree of those files, checked.
function(check name expect_ok expect_text)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(entry ${ARGN})
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} path)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${entry}" ${from} -1 content)
    string(REPLACE "'" "\"" content "${content}")
    file(WRITE "${root}/src/${path}" "${content}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root}/src "-DLAYERS=${layers}" -DSTAMP=${root}/stamp
                          -P ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_ok AND NOT status EQUAL 0)
    message(SEND_ERROR "${name}: should pass, but:\n${out}")
  elseif(NOT expect_ok AND status EQUAL 0)
    message(SEND_ERROR "${name}: should fail, but passed")
  endif()
  if(expect_ok AND NOT EXISTS "${root}/stamp")
    message(SEND_ERROR "${name}: passed without touching its stamp")
  endif()
  if(expect_text)
    string(FIND "${out}" "${expect_text}" found)
    if(found EQUAL -1)
      message(SEND_ERROR "${name}: the output lacks \"${expect_text}\":\n${out}")
    endif()
  endif()
endfunction()

check(DownAndOwn TRUE ""
  "base/a.h=#pragma once"
  "mid/b.h=#include 'base/a.h'"
  "mid/b.cpp=#include 'mid/b.h'"
  "top/c.cpp=#include 'mid/b.h'\n#include <vector>\n#include 'no/such/file.h'")
check(Up FALSE "src/base/a.cpp: includes \"top/c.h\", but top/ is above base/"
  "base/a.cpp=#include 'top/c.h'"
  "top/c.h=#pragma once")
check(Peer FALSE "src/mid/b.cpp: includes \"peer/p.h\", but peer/ is a peer of mid/"
  "mid/b.cpp=#include 'peer/p.h'"
  "peer/p.h=#pragma once")
check(UpFromAHeader FALSE "src/mid/b.h: includes \"top/c.h\""
  "mid/b.h=  #  include 'top/c.h'"
  "top/c.h=#pragma once")
# Folders below platform/ are each a folder of their own.
check(PlatformFolders FALSE "but platform/high/ is above platform/low/"
  "platform/low/l.cpp=#include 'platform/high/h.h'"
  "platform/high/h.h=#pragma once")
check(FolderOnNoLine FALSE "src/stray/s.cpp: its folder is on no line"
  "stray/s.cpp=int s;")
check(EveryProblemListed FALSE "2 include(s) break the layers"
  "base/a.cpp=#include 'top/c.h'\n#include 'mid/b.h'"
  "mid/b.h=#pragma once"
  "top/c.h=#pragma once")
