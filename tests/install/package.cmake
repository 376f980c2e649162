# Makes the Debian package with CPack and checks its file list and its fields: the files of the
# install, dependencies computed from the libraries plus xdg-utils.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DVERSION=... -P package.cmake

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
run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB packages ${WORK_DIR}/stonemark_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one stonemark_${VERSION}_*.deb, found: ${packages}")
endif()

run(dpkg-deb --contents ${packages})
set(contents "${out}")
set(expected
    ./usr/bin/stonemark ./usr/bin/stonemark-cli ./usr/bin/stonemark-brain
    ./usr/share/stonemark/Stonemark.qch ./usr/share/stonemark/sound.wav
    ./usr/share/stonemark/wrong.wav ./usr/share/stonemark/alert.wav
    ./usr/share/applications/${APP_ID}.desktop ./usr/share/metainfo/${APP_ID}.metainfo.xml
    ./usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
    ./usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
    ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    ./usr/share/man/man6/stonemark.6.gz ./usr/share/man/man6/stonemark-cli.6.gz
    ./usr/share/man/man6/stonemark-brain.6.gz
    ./usr/share/doc/stonemark/README.md ./usr/share/doc/stonemark/copyright)
foreach(file IN LISTS expected)
  string(FIND "${contents}" " ${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
  endif()
endforeach()
string(FIND "${contents}" " ./usr/bin/pbrain-stonemark -> stonemark-brain\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the package lacks the link bin/pbrain-stonemark:\n${contents}")
endif()

run(dpkg-deb --field ${packages} Package Version Depends Section)
foreach(part "Package: stonemark" "Version: ${VERSION}" "Section: games" "xdg-utils"
             "libqt6widgets6" "libqt6multimedia6" "libqt6help6" "libc6")
  string(FIND "${out}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's fields lack ${part}:\n${out}")
  endif()
endforeach()
