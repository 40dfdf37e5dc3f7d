# Runs a command and checks its exit code, its output and, optionally, the
# level outcome of a headless report. Called by ctest as
#   cmake -DCOMMAND=a|b|c [-DEXPECT_EXIT=N] [-DEXPECT_OUTPUT=regex]
#         [-DCLEAN=dir] [-DREPORT=file -DEXPECT_WINS=N -DEXPECT_LOSSES=N] -P RunAndCheck.cmake
# COMMAND separates its arguments with '|'.
#   CLEAN names a folder emptied first (a fresh save).
string(REPLACE "|" ";" command "${COMMAND}")
if(DEFINED CLEAN)
    file(REMOVE_RECURSE "${CLEAN}")
endif()
if(DEFINED REPORT)
    file(REMOVE "${REPORT}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE exitCode OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
endif()
if(NOT exitCode STREQUAL "${EXPECT_EXIT}")
    message(FATAL_ERROR "exit code ${exitCode}, expected ${EXPECT_EXIT}\n${all}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT all MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "output does not match '${EXPECT_OUTPUT}':\n${all}")
endif()
if(DEFINED REPORT)
    file(READ "${REPORT}" report)
    string(JSON wins GET "${report}" wins)
    string(JSON losses GET "${report}" losses)
    string(JSON endReason GET "${report}" endReason)
    string(JSON played GET "${report}" gesturesPlayed)
    string(JSON gestures GET "${report}" gestures)
    if(NOT wins EQUAL EXPECT_WINS OR NOT losses EQUAL EXPECT_LOSSES)
        message(FATAL_ERROR "${wins} win(s) and ${losses} loss(es), expected ${EXPECT_WINS} and ${EXPECT_LOSSES} "
                            "(end: ${endReason}, ${played} of ${gestures} gestures played)\n${all}")
    endif()
    message(STATUS "${wins} win(s), ${losses} loss(es), end: ${endReason}")
endif()
