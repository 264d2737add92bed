# SPDX-License-Identifier: Zlib
# Seals the game linked into GAME_DIR (krummbolt.js, krummbolt.wasm, krummbolt.data) as
# one build of the page in WEB_DIR, which holds the manifest and the icons already: the
# build's id is a hash of every file of the page and of the templates in PAGE_DIR, so
# that the same sources give the same id. The game's files go to WEB_DIR/builds/ID/,
# the page (index.html) names that folder, and the service worker (service-worker.js)
# keeps them all in a cache of that build's own. The worker is written last, so that
# a folder copied as it is written names only files that are there.
cmake_minimum_required(VERSION 3.18)
set(game_files krummbolt.js krummbolt.wasm krummbolt.data)

# The packager gives every link a random package id, which only its IndexedDB cache
# reads (this page uses none); one derived from the data keeps the script the same
# from the same sources.
file(SHA256 ${GAME_DIR}/krummbolt.data data_hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" package_id ${data_hash})
file(READ ${GAME_DIR}/krummbolt.js script)
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${package_id}\"" script "${script}")
file(WRITE ${GAME_DIR}/krummbolt.js "${script}")

# The game's files stand in the build's folder only (older builds of the page put them
# beside it).
list(TRANSFORM game_files PREPEND ${WEB_DIR}/ OUTPUT_VARIABLE beside)
file(REMOVE ${beside})

# The id: a hash of the names and content of the game's files, the page's other files
# and the templates.
file(GLOB_RECURSE page_files LIST_DIRECTORIES false RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
list(FILTER page_files EXCLUDE REGEX "^(builds/|index\\.html$|service-worker\\.js$)")
list(SORT page_files)
set(content "")
foreach(file IN LISTS game_files)
  file(SHA256 ${GAME_DIR}/${file} hash)
  string(APPEND content "builds/${file} ${hash}\n")
endforeach()
foreach(file IN LISTS page_files)
  file(SHA256 ${WEB_DIR}/${file} hash)
  string(APPEND content "${file} ${hash}\n")
endforeach()
foreach(template index.html service-worker.js)
  file(SHA256 ${PAGE_DIR}/${template} hash)
  string(APPEND content "template ${template} ${hash}\n")
endforeach()
string(SHA256 BUILD_ID "${content}")
string(SUBSTRING ${BUILD_ID} 0 16 BUILD_ID)

# This build's folder only: a server may keep older ones beside it for the pages that
# still load them, but a fresh copy of the folder holds one build.
file(GLOB older LIST_DIRECTORIES true ${WEB_DIR}/builds/*)
list(REMOVE_ITEM older ${WEB_DIR}/builds/${BUILD_ID})
if(older)
  file(REMOVE_RECURSE ${older})
endif()
set(quoted "")
foreach(file IN LISTS game_files)
  configure_file(${GAME_DIR}/${file} ${WEB_DIR}/builds/${BUILD_ID}/${file} COPYONLY)
  list(APPEND quoted "\"builds/${BUILD_ID}/${file}\"")
endforeach()
foreach(file IN LISTS page_files)
  list(APPEND quoted "\"${file}\"")
endforeach()
list(JOIN quoted ", " PAGE_FILES)
configure_file(${PAGE_DIR}/index.html ${WEB_DIR}/index.html @ONLY)
configure_file(${PAGE_DIR}/service-worker.js ${WEB_DIR}/service-worker.js @ONLY)
