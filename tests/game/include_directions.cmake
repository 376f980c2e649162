# Fails when an #include in src/game runs against the game's layers.  Each folder is a library
# and may include only its own headers and those of the libraries below it:
#
#   rules    the board and its rules
#   levels   the original ten levels          -> rules
#   master   the master's threats and search  -> rules
#   players  what plays either                -> levels, master, rules
#
# Every game header is spelled from src/ ("game/rules/five.h"), so a relative include cannot
# slip past; a file outside the four folders fails too, until its folder is given a place here.
#
#   cmake -DGAME_DIR=<source>/src/game -P include_directions.cmake
cmake_minimum_required(VERSION 3.22)

set(allowed_rules rules)
set(allowed_levels levels rules)
set(allowed_master master rules)
set(allowed_players players levels master rules)

if(NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "No game folder at '${GAME_DIR}'")
endif()
file(GLOB_RECURSE files RELATIVE ${GAME_DIR} ${GAME_DIR}/*.h ${GAME_DIR}/*.hpp ${GAME_DIR}/*.cpp
     ${GAME_DIR}/*.inc)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "No sources under ${GAME_DIR}")
endif()

set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder STREQUAL file OR NOT DEFINED allowed_${folder})
    list(APPEND faults "${file}: outside the folders rules, levels, master and players")
    continue()
  endif()
  string(REPLACE ";" ", " may "${allowed_${folder}}")
  file(STRINGS ${GAME_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(included "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(game/[^>]*)>")
      set(included "${CMAKE_MATCH_1}")
    else()
      continue()  # a system or library header
    endif()
    if(included MATCHES "^game/([^/]+)/[^/]+$")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        list(APPEND faults "${file}: includes ${included} (${folder} may include only ${may})")
      endif()
    else()
      list(APPEND faults
           "${file}: includes \"${included}\" (game headers are spelled game/<folder>/<file>)")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} include(s) or file(s) in src/game out of place:\n  ${text}")
endif()
message(STATUS "${count} files in src/game include only what their folder may")
