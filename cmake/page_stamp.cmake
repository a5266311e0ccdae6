# Writes the page's service worker, PAGE/sw.js, from TEMPLATE: the list of every other file of
# the page folder and a version that is a digest of their contents, so that any change to the
# page makes a new worker, which browsers then install in place of the old one.
#   cmake -DPAGE=folder -DTEMPLATE=service_worker.js -P page_stamp.cmake
if(NOT IS_DIRECTORY "${PAGE}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "page_stamp: PAGE must be the page folder and TEMPLATE the worker's template")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PAGE}" "${PAGE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(names "")
foreach(file ${files})
  file(SHA256 "${PAGE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "\"${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRICKSHOT_PAGE_VERSION)
set(BRICKSHOT_PAGE_FILES "[${names}]")
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
