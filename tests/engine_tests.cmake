# The engine's, the plan rules' and the text code's unit tests, which every
# full build runs, with those of its own system.
if(WIN32)
    set(system_tests engine/bad_input_win32_test.cpp cli/file_patterns_win32_test.cpp windows/installation_lock_test.cpp
                     ${PROJECT_SOURCE_DIR}/cli/file_patterns_win32.cpp)
else()
    set(system_tests engine/bad_input_posix_test.cpp)
endif()
orvanta_add_test(engine_tests GOOGLETEST LABEL engine LIBRARIES orvanta_engine orvanta_plans orvanta_system orvanta_text
                 SOURCES engine/bad_input_test.cpp engine/line_rule_test.cpp engine/line_scan_test.cpp
                         engine/reduce_parameters_test.cpp engine/reduce_run_test.cpp engine/reduce_stream_test.cpp
                         engine/text_mode_reader_test.cpp plans/flight_plan_test.cpp plans/movements_test.cpp
                         plans/plan_run_test.cpp text/utf8_test.cpp text/wide_text_test.cpp ${system_tests})
if(WIN32)
    target_include_directories(engine_tests PRIVATE ${PROJECT_SOURCE_DIR}/cli)
endif()
