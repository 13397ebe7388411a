# Runs the twofold program once per entry of RUNS ("a|b|..."), in SOURCE_DIR, and compares what it
# printed and its exit code with the files beside each script:
#   NAME.txt   the script (run as: twofold --headless --script NAME.txt --seed 1 --prefs STORE)
#   NAME.args  optional: the whole command line instead, @STORE@ standing for the store's path
#   NAME.out   expected standard output
#   NAME.err   expected standard error (empty when missing)
#   NAME.errline  instead of NAME.err: the expected first line of standard error, the rest unchecked
#   NAME.exit  expected exit code (0 when missing)
# The store lives in WORK_DIR and is removed before the first run, so a sequence of runs sees one
# store across process restarts. With NO_STORE_AFTER set, the store must not exist at the end.
# RUNNER is headless, window, phone, side or wasm: the window runner plays the same command line
# without --headless, in a window at the size the display leaves it, and must print the same; the
# phone runner does so in a 390x844 window, the side runner in an 844x390 one; the wasm runner plays it with the WebAssembly build (CLI, its
# node runner, started by NODE), whose store is a plain file.

if(RUNNER STREQUAL "wasm")
  if(NOT EXISTS "${CLI}")
    message(FATAL_ERROR "${CLI} is missing: scripts/wasm.sh builds it")
  endif()
  set(command "${NODE}" "${CLI}")
  set(storeName prefs.txt)
else()
  set(command "${BINARY}")
  set(storeName prefs.sqlite)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# A run that names no store never reaches the player's own data folder.
set(ENV{XDG_DATA_HOME} "${WORK_DIR}/data")
set(store "${WORK_DIR}/${storeName}")
string(REPLACE "|" ";" runs "${RUNS}")

set(failures "")
foreach(run IN LISTS runs)
  if(EXISTS "${SOURCE_DIR}/${run}.args")
    file(READ "${SOURCE_DIR}/${run}.args" args)
    string(STRIP "${args}" args)
    string(REPLACE "@STORE@" "${store}" args "${args}")
    separate_arguments(args UNIX_COMMAND "${args}")
  else()
    set(args --headless --script "${run}.txt" --seed 1 --prefs "${store}")
  endif()
  if(RUNNER MATCHES "^(window|phone|side)$")
    list(REMOVE_ITEM args --headless)
  endif()
  if(RUNNER STREQUAL "phone")
    list(APPEND args --window 390x844)
  endif()
  if(RUNNER STREQUAL "side")
    list(APPEND args --window 844x390)
  endif()
  execute_process(COMMAND ${command} ${args}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)

  set(wantOut "")
  set(wantErr "")
  set(wantCode 0)
  if(EXISTS "${SOURCE_DIR}/${run}.out")
    file(READ "${SOURCE_DIR}/${run}.out" wantOut)
  endif()
  if(EXISTS "${SOURCE_DIR}/${run}.err")
    file(READ "${SOURCE_DIR}/${run}.err" wantErr)
  endif()
  if(EXISTS "${SOURCE_DIR}/${run}.exit")
    file(READ "${SOURCE_DIR}/${run}.exit" wantCode)
    string(STRIP "${wantCode}" wantCode)
  endif()

  file(WRITE "${WORK_DIR}/${run}.out" "${out}")
  file(WRITE "${WORK_DIR}/${run}.err" "${err}")
  if(NOT "${code}" STREQUAL "${wantCode}")
    list(APPEND failures "${run}: exit code ${code}, expected ${wantCode}")
  endif()
  if(NOT "${out}" STREQUAL "${wantOut}")
    list(APPEND failures "${run}: standard output differs: diff ${SOURCE_DIR}/${run}.out ${WORK_DIR}/${run}.out")
  endif()
  if(EXISTS "${SOURCE_DIR}/${run}.errline")
    file(READ "${SOURCE_DIR}/${run}.errline" wantLine)
    string(STRIP "${wantLine}" wantLine)
    string(FIND "${err}" "\n" lineEnd)
    string(SUBSTRING "${err}" 0 ${lineEnd} firstLine)
    if(NOT "${firstLine}" STREQUAL "${wantLine}")
      list(APPEND failures "${run}: first line of standard error is \"${firstLine}\", expected \"${wantLine}\"")
    endif()
  elseif(NOT "${err}" STREQUAL "${wantErr}")
    list(APPEND failures "${run}: standard error differs: diff ${SOURCE_DIR}/${run}.err ${WORK_DIR}/${run}.err")
  endif()
endforeach()

if(NO_STORE_AFTER AND EXISTS "${store}")
  list(APPEND failures "the preferences store was created: ${store}")
endif()
if(failures)
  string(REPLACE ";" "\n  " message "${failures}")
  message(FATAL_ERROR "scenario failed:\n  ${message}")
endif()
