# Runs one scenario file through the real executable (CTest, see CMakeLists.txt).
#   cmake -DEXE=<ironvale> -DSCRIPT=<file.scn> -DWORK=<folder> -P run_scenario.cmake
# Directives in the scenario file's comments:
#   # expect-exit: N          the exit code the run must end with (default 0)
#   # expect-message: TEXT    a text the run's stderr must contain (repeatable)
#   # args: ARG...            more arguments for the game (`--platform android --screen 800x480`)
# WORK is made fresh: WORK/data is the data folder, WORK/trace.jsonl the trace.
foreach(var EXE SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_scenario.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

file(STRINGS "${SCRIPT}" lines)
set(expect_exit 0)
set(expect_messages)
set(extra_args)
foreach(line IN LISTS lines)
  if(line MATCHES "^#[ \t]*expect-exit:[ \t]*([0-9]+)")
    set(expect_exit "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#[ \t]*expect-message:[ \t]*(.*)$")
    list(APPEND expect_messages "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#[ \t]*args:[ \t]*(.*)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND extra_args ${more})
  endif()
endforeach()

execute_process(
  COMMAND "${EXE}" --script "${SCRIPT}" --data-dir "${WORK}/data" --trace "${WORK}/trace.jsonl"
          ${extra_args}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err
  OUTPUT_VARIABLE out)
message("${err}")

if(NOT rc STREQUAL "${expect_exit}")
  message(FATAL_ERROR "${SCRIPT}: exit code ${rc}, expected ${expect_exit}")
endif()
foreach(text IN LISTS expect_messages)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT}: stderr lacks \"${text}\"")
  endif()
endforeach()
# A run that started writes its trace (a bad file or argument stops before that).
if(NOT expect_exit STREQUAL "2" AND NOT EXISTS "${WORK}/trace.jsonl")
  message(FATAL_ERROR "${SCRIPT}: no trace was written")
endif()
