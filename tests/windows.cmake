# A Windows build, its tests run under Wine: the engine's unit tests in one
# Wine start, and the programs from outside (windows/).
include(engine_tests.cmake)
target_sources(engine_tests PRIVATE engine/bad_input_win32_test.cpp cli/file_patterns_win32_test.cpp
                                    windows/installation_lock_test.cpp ${PROJECT_SOURCE_DIR}/cli/file_patterns_win32.cpp)
target_link_libraries(engine_tests PRIVATE $<TARGET_NAME_IF_EXISTS:orvanta_installation_lock>)
target_include_directories(engine_tests PRIVATE ${PROJECT_SOURCE_DIR}/cli)

# Only GoogleTest's own summary proves that the suite ran: Wine can exit 0
# having run nothing.
orvanta_add_test(engine_tests COMMAND engine_tests LABEL engine
                 PASS "\\[  PASSED  \\] [0-9]+ tests?\\." FAIL "\\[  FAILED  \\]")
if(ORVANTA_GUI)
    add_subdirectory(windows)
endif()
