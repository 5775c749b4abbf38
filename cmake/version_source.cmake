# Writes the source file that tells the programs their version and the commit
# they were built from. Run at every build; the file is rewritten only when
# its text changes, so an unchanged commit rebuilds nothing.
#
#   cmake -DSOURCE_DIR=<repository> -DVERSION=<x.y.z> -DOUTPUT=<file.cpp> -P cmake/version_source.cmake
#
# The commit is `git describe` of the source tree when it is a git checkout of
# its own (not a source package unpacked inside some other repository), and
# empty otherwise.

set(commit "")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${SOURCE_DIR}" source)
        if(top STREQUAL source)
            execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty --match "v[0-9]*"
                            OUTPUT_VARIABLE commit RESULT_VARIABLE status ERROR_QUIET
                            OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT status EQUAL 0)
                set(commit "")
            endif()
        endif()
    endif()
endif()

set(text "// Written by cmake/version_source.cmake at build time.
#include \"core/version.h\"

namespace veskar {
std::string_view version() { return \"${VERSION}\"; }
std::string_view versionCommit() { return \"${commit}\"; }
} // namespace veskar
")
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
