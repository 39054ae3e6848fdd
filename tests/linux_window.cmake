# The window on Linux: the layer's tests, the real program driven offscreen
# and on a virtual display, and the Debian package.
add_executable(platform_tests
    platform/font_size_test.cpp
    platform/handler_guard_test.cpp
    platform/message_map_test.cpp
    platform/text_layout_test.cpp
    platform/placement_test.cpp
    platform/resource_script_test.cpp
)
target_link_libraries(platform_tests PRIVATE orvanta_platform_core orvanta_resource_script GTest::gtest_main)
target_compile_definitions(platform_tests PRIVATE ORVANTA_RESOURCE_FOLDER="${PROJECT_SOURCE_DIR}/res"
                           ORVANTA_RESOURCE_SCRIPT="$<TARGET_PROPERTY:orvanta_ui,RESOURCE_SCRIPT>")
gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${ORVANTA_TEST_TIMEOUT} LABELS layer)

# Each test drives the real program offscreen, through its menus, dialogs
# and message maps; the last one on a virtual display under a real window
# manager.
foreach(name main_window_test commands_test window_manager_test)
    add_executable(${name} gui/${name}.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/qt ${CMAKE_CURRENT_SOURCE_DIR}/engine)
    target_link_libraries(${name} PRIVATE orvanta_ui Qt6::Widgets Qt6::Test)
endforeach()
# Sends the close requests of a window manager.
target_include_directories(window_manager_test PRIVATE ${XCB_INCLUDE_DIR})
target_link_libraries(window_manager_test PRIVATE ${XCB_LIBRARY})
foreach(name main_window_test commands_test)
    orvanta_add_test(${name} COMMAND ${name} LABEL gui ENVIRONMENT QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=60000)
endforeach()
orvanta_add_test(window_manager_test LABEL gui
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/under_window_manager.sh $<TARGET_FILE:window_manager_test>)
orvanta_add_test(starts_without_display LABEL gui
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/starts_without_display.sh $<TARGET_FILE:orvanta>)
orvanta_add_test(ignores_write_signals LABEL gui
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/ignores_write_signals.sh $<TARGET_FILE:orvanta>)
# The program read over AT-SPI, as a screen reader on Linux reads it.
orvanta_add_test(screen_reader_test LABEL gui PASS "ok: Info renames"
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/atspi_test.sh $<TARGET_FILE:orvanta>)

add_executable(readme_pictures gui/readme_pictures.cpp)
target_include_directories(readme_pictures PRIVATE ${PROJECT_SOURCE_DIR}/platform/qt)
target_link_libraries(readme_pictures PRIVATE orvanta_ui Qt6::Widgets Qt6::Test)

# The package is made from the build with Debian's flags, and lintian judges
# it by them.
if(ORVANTA_DEBIAN_BUILD_FLAGS)
    orvanta_add_test(linux_package_test LABEL packaging
                     COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux_package_test.sh ${CMAKE_BINARY_DIR}
                             ${PROJECT_SOURCE_DIR}/examples/flightplans.txt ${PROJECT_VERSION})
endif()
