# A 64-bit Linux build: the unit tests, and orvanta-reduce's and the
# documents' commands. A cross build runs them where its programs run
# (scripts/emulate).
include(engine_tests.cmake)

add_executable(reduce_file tools/reduce_file.cpp)
target_link_libraries(reduce_file PRIVATE orvanta_engine)

# Holds orvanta-reduce in the middle of its input, for the tests that signal it there.
add_library(hold_read SHARED cli/hold_read.cpp)
target_link_libraries(hold_read PRIVATE ${CMAKE_DL_LIBS})

orvanta_add_test(orvanta_reduce_test LABEL cli
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/orvanta_reduce_test.sh $<TARGET_FILE:orvanta-reduce>
                         $<TARGET_FILE:reduce_file> ${PROJECT_SOURCE_DIR}/examples/flightplans.txt ${PROJECT_VERSION}
                         $<TARGET_FILE:hold_read>)
orvanta_add_test(orvanta_reduce_memory_test LABEL cli
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/out_of_memory_test.sh $<TARGET_FILE:orvanta-reduce>
                         ${PROJECT_SOURCE_DIR}/examples/flightplans.txt)
# The examples of the README and the user's guide, as printed there.
orvanta_add_test(documented_commands LABEL cli
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/docs/documented_commands_test.sh $<TARGET_FILE:orvanta-reduce>
                         ${PROJECT_SOURCE_DIR}/examples/flightplans.txt ${PROJECT_SOURCE_DIR}/README.md
                         ${PROJECT_SOURCE_DIR}/docs/USING.md)

if(ORVANTA_GUI)
    include(linux_window.cmake)
endif()
