# The engine's and the text code's unit tests, which every full build runs.

# GoogleTest, built for the target from its sources in a cross build
# (Debian: googletest).
if(CMAKE_CROSSCOMPILING)
    find_path(GOOGLETEST_SOURCES googletest/include/gtest/gtest.h PATH_SUFFIXES src/googletest NO_CMAKE_FIND_ROOT_PATH
              DOC "GoogleTest's source folder, to build it for the target")
    if(NOT GOOGLETEST_SOURCES)
        message(FATAL_ERROR "GoogleTest's sources were not found: install them (Debian: googletest) or set GOOGLETEST_SOURCES")
    endif()
    add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

add_executable(engine_tests
    engine/bad_input_test.cpp
    engine/flight_plan_filter_test.cpp
    engine/line_scan_test.cpp
    engine/reduce_parameters_test.cpp
    engine/reduce_run_test.cpp
    engine/reduce_stream_test.cpp
    engine/text_mode_reader_test.cpp
    plans/flight_plan_test.cpp
    plans/movements_test.cpp
    plans/plan_run_test.cpp
    text/utf8_test.cpp
    text/wide_text_test.cpp
)
target_link_libraries(engine_tests PRIVATE orvanta_engine orvanta_plans orvanta_text GTest::gtest_main)
