# SPDX-License-Identifier: Zlib
# Stages what the page packs (font.png, tlo.png, the sounds, the music, every level file) in STAGE_DIR and
# copies the page's manifest from PAGE_DIR, and the game's icons, to WEB_DIR (the page
# itself is written with the build's id once the game is linked);
# touches STAMP when a packed file changed, so that the game is linked (and its files
# packed) again. Level names such as "lvl;.txt" cannot stand in a CMake list, so the
# files are staged as a folder and compared whole.
cmake_minimum_required(VERSION 3.18)
file(MAKE_DIRECTORY ${WORK_DIR}/made ${WORK_DIR}/icons)
execute_process(COMMAND ${MAKE_ASSETS} --browser ${SOURCE_DIR}/assets ${WORK_DIR}/made ${WORK_DIR}/icons
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make_assets failed")
endif()

set(fresh ${STAGE_DIR}.fresh)
file(REMOVE_RECURSE ${fresh})
file(MAKE_DIRECTORY ${fresh})
# make_assets writes the game's sounds, and only those, as WAV files, and its music,
# for a browser, as Ogg Vorbis files.
file(GLOB sounds ${WORK_DIR}/made/*.wav ${WORK_DIR}/made/*.ogg)
file(COPY ${WORK_DIR}/made/font.png ${WORK_DIR}/made/tlo.png ${sounds} DESTINATION ${fresh})
file(COPY ${SOURCE_DIR}/assets/levels/ DESTINATION ${fresh} FILES_MATCHING PATTERN "lvl*.txt")
execute_process(COMMAND diff -r -q ${fresh} ${STAGE_DIR} OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE differ)
if(differ)
  file(REMOVE_RECURSE ${STAGE_DIR})
  file(RENAME ${fresh} ${STAGE_DIR})
  file(TOUCH ${STAMP})
else()
  file(REMOVE_RECURSE ${fresh})
endif()
configure_file(${PAGE_DIR}/manifest.webmanifest ${WEB_DIR}/manifest.webmanifest COPYONLY)
# The manifest's icons, and the page's own, from the game's icon set.
foreach(size 32 48 64 128 256)
  configure_file(${WORK_DIR}/icons/krummbolt-${size}.png ${WEB_DIR}/icons/krummbolt-${size}.png COPYONLY)
endforeach()
