# Runs in a window that must fail cleanly: the exit code, one line on standard error matching a
# pattern, and nothing on standard output (the script stops before its `print`).
#   a screenshot that cannot be written whole (/dev/full), by --screenshot and by a script
#   a window script's frame time far beyond a day, refused before anything runs
set(runs
  "1|No space left on device|--frames|1|--window|540x960|--prefs|:memory:|--screenshot|/dev/full"
  "1|No space left on device|--window|540x960|--prefs|:memory:|--script|${SOURCE_DIR}/screenshot_full_disk.txt"
  "2|SECONDS must be a number of seconds from 0 to 86400|--window|540x960|--prefs|:memory:|--script|${SOURCE_DIR}/frame_time_too_long.txt")
set(failures "")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" args "${run}")
  list(POP_FRONT args wantCode wantError)
  execute_process(COMMAND "${BINARY}" ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT code STREQUAL wantCode)
    list(APPEND failures "${run}: exit code ${code}, expected ${wantCode}")
  endif()
  if(NOT lines EQUAL 1 OR NOT err MATCHES "${wantError}")
    list(APPEND failures "${run}: expected one line matching \"${wantError}\", got: ${err}")
  endif()
  if(NOT out STREQUAL "")
    list(APPEND failures "${run}: the run went on: ${out}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n  " message "${failures}")
  message(FATAL_ERROR "${message}")
endif()
