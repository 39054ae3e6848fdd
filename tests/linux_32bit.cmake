# The 32-bit Linux build is for what 32 bits could get wrong past 4 GiB,
# where sizes and offsets could wrap: the engine over an input made on the
# fly, the file code in a sparse file. The 64-bit build runs the rest.
orvanta_add_test(large_file_test SOURCES engine/large_file_test.cpp LIBRARIES orvanta_engine LABEL large PASS "^ok: " FAIL "FAIL"
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-foreign $<TARGET_FILE:large_file_test> .)
