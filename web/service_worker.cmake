# SPDX-License-Identifier: Zlib
# Writes WEB_DIR/service-worker.js from TEMPLATE once the page is complete: the worker
# keeps every file of the folder but itself, in a cache named after a hash of their
# names and content, so that a new build, and only a new build, replaces the kept copy.
cmake_minimum_required(VERSION 3.18)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(content "")
set(quoted "")
foreach(file IN LISTS files)
  file(SHA256 ${WEB_DIR}/${file} hash)
  string(APPEND content "${file} ${hash}\n")
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 PAGE_HASH "${content}")
string(SUBSTRING ${PAGE_HASH} 0 16 PAGE_HASH)
list(JOIN quoted ", " PAGE_FILES)
configure_file(${TEMPLATE} ${WEB_DIR}/service-worker.js @ONLY)
