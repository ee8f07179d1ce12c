# One helper per kind of target, so every folder is declared the same way.

set(SIOPE_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wno-missing-field-initializers)
set(SIOPE_DEFINITIONS QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_BYTEARRAY)

# siope_add_library(NAME SOURCES ... [DEPENDS targets...])
function(siope_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${SIOPE_WARNINGS})
  target_compile_definitions(${name} PUBLIC ${SIOPE_DEFINITIONS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# siope_add_test(NAME SOURCES ... [DEPENDS targets...] [GUI] [SERVER])
# GUI tests run on the offscreen platform; SERVER tests need the Firebird
# server on loopback that scripts/test.sh starts.
function(siope_add_test name)
  cmake_parse_arguments(ARG "GUI;SERVER" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SIOPE_WARNINGS})
  target_link_libraries(${name} PRIVATE Qt6::Test siope_test_support ${ARG_DEPENDS})
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "SIOPE_SAMPLE_DIR=${PROJECT_SOURCE_DIR}/sample")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_SERVER)
    # One at a time: a test may stop and restart the loopback server.
    set_tests_properties(${name} PROPERTIES LABELS server RESOURCE_LOCK firebird_server)
  endif()
endfunction()

function(siope_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SIOPE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()
