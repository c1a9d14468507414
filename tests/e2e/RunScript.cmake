# Runs one end-to-end script: busgame --headless --prefs PREFS --script SCRIPT [args], from the
# repository root; fails unless busgame exits 0. PREFS starts fresh unless KEEP_PREFS is on (a later
# launch on what an earlier script stored).
if(NOT KEEP_PREFS)
    file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm ${PREFS}.consent.json ${PREFS}.analytics.jsonl)
endif()
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra_args "")
if(first_line MATCHES "^# args:(.*)$")
    separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${BUSGAME} --headless --prefs ${PREFS} --analytics ${PREFS}.analytics.jsonl
                        --script ${SCRIPT} ${extra_args}
                RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "busgame exited with ${exit_code}")
endif()
