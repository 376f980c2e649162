# Fails when an #include in src/engine_host reaches past the libraries the engine host is built
# on.  The host is a library of its own under the window's logic and the command line, and it
# may include only
#
#   engine_host  its own headers, spelled "engine_host/engine_port.h"
#   gomocup      the protocol's words and its line splitter
#   files        the text helpers
#   game         the board, the rules and the game state
#
# so never flow, platform, ui, cli or brain.  Headers of ours are spelled from src/, so a bare or
# relative include fails too; system and library headers in <...> pass.
#
#   cmake -DENGINE_HOST_DIR=<source>/src/engine_host -P include_directions.cmake
cmake_minimum_required(VERSION 3.22)

set(allowed engine_host gomocup files game)

if(NOT IS_DIRECTORY "${ENGINE_HOST_DIR}")
  message(FATAL_ERROR "No engine host folder at '${ENGINE_HOST_DIR}'")
endif()
get_filename_component(src_dir "${ENGINE_HOST_DIR}" DIRECTORY)
file(GLOB entries RELATIVE ${src_dir} ${src_dir}/*)
set(ours "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${src_dir}/${entry})
    list(APPEND ours ${entry})
  endif()
endforeach()

file(GLOB files RELATIVE ${ENGINE_HOST_DIR} ${ENGINE_HOST_DIR}/*.h ${ENGINE_HOST_DIR}/*.cpp)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "No sources under ${ENGINE_HOST_DIR}")
endif()

string(REPLACE ";" ", " may "${allowed}")
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${ENGINE_HOST_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(included "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(([^/>]+)/[^>]*)>" AND CMAKE_MATCH_2 IN_LIST ours)
      set(included "${CMAKE_MATCH_1}")
    else()
      continue()  # a system or library header
    endif()
    if(included MATCHES "^([^/]+)/")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        list(APPEND faults "${file}: includes ${included} (the engine host may include only ${may})")
      endif()
    else()
      list(APPEND faults
           "${file}: includes \"${included}\" (our headers are spelled <folder>/<file>)")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} include(s) in src/engine_host out of place:\n  ${text}")
endif()
message(STATUS "${count} files in src/engine_host include only ${may}")
