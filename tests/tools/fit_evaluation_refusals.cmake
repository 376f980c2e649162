# The fitting program refuses to write weights when it has no positions to fit them to: no games
# played and none recorded, a folder of records with no game in it, or a kept positions file
# that is empty.  Each time it must fail with its message and leave no weights file behind.
#
#   cmake -DFIT=.../fit_evaluation -DWORK_DIR=... -P fit_evaluation_refusals.cmake

cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/no_records)
file(WRITE ${WORK_DIR}/empty_positions.txt "")
set(weights ${WORK_DIR}/weights.cpp)

# Each case: a name, the arguments (separated by spaces), the message expected.
set(cases
    "nothing played|--games 0|no positions to fit"
    "an empty folder of records|--games 0 --records free:${WORK_DIR}/no_records|no positions to fit"
    "an empty positions file|--positions ${WORK_DIR}/empty_positions.txt|holds no positions")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 arguments)
  list(GET parts 2 expected)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND ${FIT} ${arguments} --out ${weights}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: the program succeeded\n${out}${err}")
  endif()
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "${name}: expected \"${expected}\", got:\n${err}")
  endif()
  if(EXISTS ${weights})
    message(FATAL_ERROR "${name}: a weights file was written")
  endif()
endforeach()
