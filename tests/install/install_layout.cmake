# Installs the build into a temporary DESTDIR and checks what lands where: the programs, their
# shared files, the desktop entry and metadata (checked by desktop-file-validate and
# appstreamcli), the icons, the manual pages and the documents; and that the installed
# stonemark-cli and stonemark-brain answer as the built ones do.  The installed tree is left in
# WORK_DIR/root for the test that runs the installed game.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -P install_layout.cmake

cmake_minimum_required(VERSION 3.22)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(root ${WORK_DIR}/root)
run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr)
set(usr ${root}/usr)

set(expected
    bin/stonemark bin/stonemark-cli bin/stonemark-brain bin/pbrain-stonemark
    share/stonemark/Stonemark.qch share/stonemark/sound.wav share/stonemark/wrong.wav
    share/stonemark/alert.wav
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man6/stonemark.6.gz share/man/man6/stonemark-cli.6.gz
    share/man/man6/stonemark-brain.6.gz
    share/doc/stonemark/README.md share/doc/stonemark/copyright)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${usr}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program stonemark stonemark-cli stonemark-brain)
  run(test -x ${usr}/bin/${program})
endforeach()

# Nothing outside the prefix, nothing the list does not know of in share/stonemark.
file(GLOB top RELATIVE ${root} ${root}/*)
if(NOT top STREQUAL "usr")
  message(FATAL_ERROR "installed outside /usr: ${top}")
endif()
file(GLOB shared RELATIVE ${usr}/share/stonemark ${usr}/share/stonemark/*)
list(SORT shared)
if(NOT shared STREQUAL "Stonemark.qch;alert.wav;sound.wav;wrong.wav")
  message(FATAL_ERROR "share/stonemark holds ${shared}")
endif()

# The program finds its files relative to itself: the build folder is named nowhere in it.
file(STRINGS ${usr}/bin/stonemark named REGEX "${BUILD_DIR}")
if(named)
  message(FATAL_ERROR "bin/stonemark names the build folder: ${named}")
endif()

# The icons are the sizes they say.
foreach(size 16 256)
  file(READ ${usr}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 box)
  string(SUBSTRING "${box}" 0 8 w)
  string(SUBSTRING "${box}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "the ${size} icon is ${w} x ${h}")
  endif()
endforeach()
file(READ ${usr}/share/icons/hicolor/scalable/apps/${APP_ID}.svg svg)
if(NOT svg MATCHES "<svg" OR NOT svg MATCHES "<path|<rect|<ellipse|<circle")
  message(FATAL_ERROR "the SVG icon holds no drawing")
endif()

run(desktop-file-validate ${usr}/share/applications/${APP_ID}.desktop)
if(out)
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(STRINGS ${usr}/share/applications/${APP_ID}.desktop entry)
foreach(line "Exec=stonemark %f" "Categories=Game;BoardGame;" "Icon=${APP_ID}")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks '${line}'")
  endif()
endforeach()
run(appstreamcli validate --no-net --pedantic ${usr}/share/metainfo/${APP_ID}.metainfo.xml)
file(READ ${usr}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
foreach(part "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
             "<release version=\"${VERSION}\"" "<content_rating" "<screenshot")
  string(FIND "${metainfo}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the metadata lacks ${part}")
  endif()
endforeach()

# The installed engines answer as the built ones (a board file names the second it was
# written, which the two runs need not share).
foreach(args "analyse;--level;10;--rule;advanced;--seed;1;--moves;H8 I9 G9"
             "convert;--moves-string;h8i9g9;--to;board;--rule;advanced"
             "match;--black;3;--white;2;--games;1;--seed;7")
  run(${BUILD_DIR}/bin/stonemark-cli ${args})
  string(REGEX REPLACE "Game saved at: [^\n]*" "Game saved at: -" built "${out}")
  run(${usr}/bin/stonemark-cli ${args})
  string(REGEX REPLACE "Game saved at: [^\n]*" "Game saved at: -" out "${out}")
  if(NOT out STREQUAL built OR built STREQUAL "")
    message(FATAL_ERROR "stonemark-cli ${args}: installed\n${out}\nbuilt\n${built}")
  endif()
endforeach()
file(WRITE ${WORK_DIR}/brain.in "ABOUT\nSTART 15\nINFO rule 4\nTURN 7,7\nTURN 9,9\nEND\n")
foreach(program ${BUILD_DIR}/bin/stonemark-brain ${usr}/bin/stonemark-brain)
  execute_process(COMMAND ${program} --level 6 --seed 3 INPUT_FILE ${WORK_DIR}/brain.in
                  OUTPUT_VARIABLE brain RESULT_VARIABLE status)
  list(APPEND answers "${brain}")
endforeach()
list(GET answers 0 built)
list(GET answers 1 installed)
if(NOT installed STREQUAL built OR NOT built MATCHES "version=\"${VERSION}\"")
  message(FATAL_ERROR "stonemark-brain: installed\n${installed}\nbuilt\n${built}")
endif()
# The tournament name is a link to the brain, and answers as the brain at its default level.
file(READ_SYMLINK ${usr}/bin/pbrain-stonemark target)
execute_process(COMMAND ${usr}/bin/pbrain-stonemark INPUT_FILE ${WORK_DIR}/brain.in
                OUTPUT_VARIABLE brain RESULT_VARIABLE status)
if(NOT target STREQUAL "stonemark-brain" OR NOT brain MATCHES "level=\"master\"")
  message(FATAL_ERROR "bin/pbrain-stonemark -> ${target}:\n${brain}")
endif()

# --version is the project's.
run(${usr}/bin/stonemark --version)
if(NOT out STREQUAL "stonemark ${VERSION}\n")
  message(FATAL_ERROR "stonemark --version: ${out}")
endif()
