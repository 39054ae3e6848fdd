# The window on Linux: the layer's tests, the real program driven offscreen
# and on a virtual display, and the Debian package. A build for another
# processor, run under emulation, checks its window offscreen and its
# package; what the display, the window manager and AT-SPI show, the
# machine's own build checks.
orvanta_add_test(platform_tests GOOGLETEST LABEL layer LIBRARIES orvanta_platform_core orvanta_resource_script
                 SOURCES platform/font_size_test.cpp platform/handler_guard_test.cpp platform/message_map_test.cpp
                         platform/text_layout_test.cpp platform/placement_test.cpp platform/resource_script_test.cpp)
target_compile_definitions(platform_tests PRIVATE ORVANTA_RESOURCE_FOLDER="${PROJECT_SOURCE_DIR}/res"
                           ORVANTA_RESOURCE_SCRIPT="$<TARGET_PROPERTY:orvanta_ui,RESOURCE_SCRIPT>")

# Each test drives the real program offscreen, through its menus, dialogs
# and message maps; the last one on a virtual display under a real window
# manager, whose close requests it sends.
set(window INCLUDES ${PROJECT_SOURCE_DIR}/platform/qt ${CMAKE_CURRENT_SOURCE_DIR}/engine LIBRARIES orvanta_ui)
set(offscreen ENVIRONMENT QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=60000)
orvanta_add_test(main_window_test QTEST LABEL gui SOURCES gui/main_window_test.cpp ${window} ${offscreen})
orvanta_add_test(commands_test QTEST LABEL gui SOURCES gui/commands_test.cpp ${window} ${offscreen})
if(NOT CMAKE_CROSSCOMPILING)
    orvanta_add_test(window_manager_test QTEST LABEL gui SOURCES gui/window_manager_test.cpp ${window} ${XCB_LIBRARY}
                     INCLUDES ${XCB_INCLUDE_DIR}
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
endif()

# The package is made from the build with Debian's flags, and lintian judges
# it by them.
if(ORVANTA_DEBIAN_BUILD_FLAGS)
    orvanta_add_test(linux_package_test LABEL packaging
                     COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux_package_test.sh ${CMAKE_BINARY_DIR}
                             ${PROJECT_SOURCE_DIR}/examples/flightplans.txt ${PROJECT_VERSION} ${ORVANTA_DEB_HOST_ARCH})
endif()
