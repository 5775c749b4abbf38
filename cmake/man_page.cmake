# Writes a program's manual page from what the built program prints for
# --help (and, for a program with commands, what each `PROGRAM COMMAND --help`
# prints), so that the page and the help always agree.
#
#   cmake -DPROGRAM=<built program> -DGENERATOR=<manpage> -DNAME=veskar -DSECTION=6
#         -DVERSION=<x.y.z> -DSUMMARY=<one line> -DMANUAL=<manual name>
#         -DEXTRA=<roff tail> -DCOMMANDS=ON|OFF -DWORK=<folder> -DOUTPUT=<page>
#         -P cmake/man_page.cmake

file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_FILE "${WORK}/help.txt" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

set(command_args)
if(COMMANDS)
    # The commands are the lines under "Commands:", two blanks in, up to the
    # next blank line.
    file(STRINGS "${WORK}/help.txt" help_lines)
    set(in_commands OFF)
    foreach(line IN LISTS help_lines)
        if(line STREQUAL "Commands:")
            set(in_commands ON)
        elseif(in_commands AND line MATCHES "^  ([a-z][a-z0-9-]*) ")
            set(command "${CMAKE_MATCH_1}")
            execute_process(COMMAND "${PROGRAM}" ${command} --help OUTPUT_FILE "${WORK}/${command}.txt"
                            RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "${PROGRAM} ${command} --help failed (${status})")
            endif()
            list(APPEND command_args --command "${NAME} ${command}" "${WORK}/${command}.txt")
        elseif(in_commands)
            set(in_commands OFF)
        endif()
    endforeach()
    if(NOT command_args)
        message(FATAL_ERROR "${PROGRAM} --help lists no commands under 'Commands:'")
    endif()
endif()

execute_process(
    COMMAND "${GENERATOR}" --name "${NAME}" --section "${SECTION}" --version "${VERSION}"
            --summary "${SUMMARY}" --manual "${MANUAL}" --help "${WORK}/help.txt"
            ${command_args} --extra "${EXTRA}" -o "${OUTPUT}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "writing ${OUTPUT} failed")
endif()
