# A Windows build, its tests run under Wine: the engine's unit tests in one
# Wine start, and the programs from outside (windows/).
include(engine_tests.cmake)
if(ORVANTA_GUI)
    add_subdirectory(windows)
endif()
