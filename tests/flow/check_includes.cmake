# Two checks over src/flow.  Run with -DFLOW_DIR=<src/flow>.
#
# The units of the window's logic beside the game (the challenge series, e-mail games, game files,
# move strings, the replay, ...) see the game through GameTable: no file of src/flow but
# MainForm's own may include main_form.h.
#
# And the window's logic has no Qt and stands on the libraries below it only: a file of src/flow
# includes its own headers (by their bare names or as "flow/...") and those of the engine host,
# files and game, spelled from src/ ("engine_host/engine_host.h").  Never platform, ui, cli or
# brain.  System and library headers in <...> pass.
cmake_minimum_required(VERSION 3.22)

set(allowed flow engine_host files game)

file(GLOB sources "${FLOW_DIR}/*.h" "${FLOW_DIR}/*.cpp")
get_filename_component(src_dir "${FLOW_DIR}" DIRECTORY)
file(GLOB entries RELATIVE ${src_dir} ${src_dir}/*)
set(ours "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${src_dir}/${entry})
    list(APPEND ours ${entry})
  endif()
endforeach()

string(REPLACE ";" ", " may "${allowed}")
set(faults "")
foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(included "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(([^/>]+)/[^>]*)>" AND CMAKE_MATCH_2 IN_LIST ours)
      set(included "${CMAKE_MATCH_1}")
    else()
      continue()  # a system or library header
    endif()
    if(included MATCHES "^(flow/)?main_form\\.h$" AND NOT name MATCHES "^main_form")
      string(APPEND faults "\n  ${name} includes main_form.h (only MainForm's own files may)")
    endif()
    if(included MATCHES "^([^/]+)/")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        string(APPEND faults "\n  ${name} includes ${included} (flow may include only ${may})")
      endif()
    elseif(NOT EXISTS "${FLOW_DIR}/${included}")
      string(APPEND faults "\n  ${name} includes \"${included}\", which is not a file of src/flow")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Files in src/flow include out of place:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of src/flow checked")
