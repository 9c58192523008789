# The game's log file: each run starts driftgarage.log in $XDG_STATE_HOME/driftgarage and the four runs before
# it are kept as driftgarage.log.1 (the last) to .4; a folder that cannot be made costs the file, not the run.
#   cmake -DPROGRAM=... -DWORK=DIR -P LogFile.cmake
file(REMOVE_RECURSE "${WORK}")
set(state "${WORK}/state")
set(logdir "${state}/driftgarage")
foreach(run RANGE 1 6)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${state}
                          ${PROGRAM} --headless --frames 1 --seed ${run} --data-dir "${WORK}/data"
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit code ${code}")
  endif()
  # The first run's file gets a line of its own, to see that it is the one no longer kept after six runs.
  if(run EQUAL 1)
    file(READ "${logdir}/driftgarage.log" first)
    if(NOT first MATCHES "^[0-9-]+T[0-9:]+Z \\[[a-z]+\\] ")
      message(FATAL_ERROR "a line of the log has no UTC time and category:\n${first}")
    endif()
    if(NOT first MATCHES "\\[scene\\] loaded \"mainmenu\"")
      message(FATAL_ERROR "the log file lacks the run's lines:\n${first}")
    endif()
    file(APPEND "${logdir}/driftgarage.log" "run-one-marker\n")
  endif()
endforeach()
foreach(n 1 2 3 4)
  if(NOT EXISTS "${logdir}/driftgarage.log.${n}")
    message(FATAL_ERROR "driftgarage.log.${n} is missing after six runs")
  endif()
endforeach()
if(EXISTS "${logdir}/driftgarage.log.5")
  message(FATAL_ERROR "driftgarage.log.5 is kept: only five runs should be")
endif()
# Six runs: the first one's file has gone, the second one's is the oldest kept.
file(GLOB kept "${logdir}/driftgarage.log*")
foreach(f ${kept})
  file(READ "${f}" text)
  if(text MATCHES "run-one-marker")
    message(FATAL_ERROR "the first run's log is still kept as ${f}")
  endif()
endforeach()

# A file where the log's folder should be: the game runs, says so once, and writes no log.
file(WRITE "${WORK}/blocked" "in the way")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${WORK}/blocked
                        ${PROGRAM} --headless --frames 1 --data-dir "${WORK}/data"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "with the log's folder blocked: exit code ${code}\n${out}")
endif()
if(NOT out MATCHES "no log file in this run: could not create the folder .*blocked/driftgarage")
  message(FATAL_ERROR "with the log's folder blocked, no line says so:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
