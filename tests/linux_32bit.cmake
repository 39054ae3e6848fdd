# The 32-bit Linux build is for what 32 bits could get wrong past 4 GiB,
# where sizes and offsets could wrap: the engine over an input made on the
# fly, the file code in a sparse file. The 64-bit build runs the rest.
add_executable(large_file_test engine/large_file_test.cpp)
target_link_libraries(large_file_test PRIVATE orvanta_engine)
orvanta_add_test(large_file COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-foreign $<TARGET_FILE:large_file_test> .
                 LABEL large PASS "^ok: " FAIL "FAIL")
