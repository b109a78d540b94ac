# Writes the build's identification into OUTPUT (a C++ source) at every build: the commit of
# the source tree and whether it had changes, or "unknown commit" outside a git checkout. The
# file is rewritten only when its text changes, so an unchanged tree rebuilds nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P build_id.cmake
set(build "unknown commit")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    set(build "commit ${commit}")
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain
                            --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND build " with local changes")
    endif()
  endif()
endif()

set(text "// Written by cmake/build_id.cmake at build time.\n#include \"common/program_info.h\"\n\nnamespace kivo {\n\nstd::string_view BuildId() { return \"${build}\"; }\n\n}  // namespace kivo\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
