# Writes SAIDA, a source file with the commit the program is built from:
# its short hash and date, and whether the working tree had changes not
# committed. Sources that are not a git checkout of their own (a tarball)
# say so. Run at every build; the file is rewritten only when its text
# changes, so an unchanged commit recompiles nothing.
#   cmake -DFONTES=<source dir> -DSAIDA=<file> -P CommitCompilacao.cmake
cmake_minimum_required(VERSION 3.25)
set(commit "desconhecido (compilado sem o histórico do git)")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${FONTES} rev-parse --show-toplevel
    OUTPUT_VARIABLE raiz OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE r1 ERROR_QUIET)
  if(r1 EQUAL 0)
    file(REAL_PATH "${raiz}" raiz)
    file(REAL_PATH "${FONTES}" fontes)
  endif()
  # Only the sources' own repository: a tarball unpacked inside another
  # checkout must not report that checkout's commit.
  if(r1 EQUAL 0 AND raiz STREQUAL fontes)
    execute_process(COMMAND ${GIT} -C ${FONTES} log -1 --format=%h%x20%cs --abbrev=12
      OUTPUT_VARIABLE hash_data OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE r2 ERROR_QUIET)
    execute_process(COMMAND ${GIT} -C ${FONTES} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE alteracoes OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE r3 ERROR_QUIET)
    if(r2 EQUAL 0 AND r3 EQUAL 0 AND hash_data MATCHES "^([0-9a-f]+) ([0-9-]+)$")
      set(commit "${CMAKE_MATCH_1} de ${CMAKE_MATCH_2}")
      if(alteracoes)
        string(APPEND commit ", com alterações sem commit")
      endif()
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${SAIDA} CONTENT
  "// Generated at build time by cmake/CommitCompilacao.cmake.\n#include \"cli/VersaoPrograma.h\"\n\nconst char *commitCompilacao()\n{\n    return \"@commit@\";\n}\n"
  @ONLY)
