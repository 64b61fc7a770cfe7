# The property panels on the real program, driven by WebKit's WebDriver
# under its own X server (tests/with_display.sh, with the helpers of tests/window).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME panels_properties_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/properties_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/panels-screenshots)
set_tests_properties(panels_properties_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 240
  ENVIRONMENT ${WINDOW_TEST_ENV})

add_test(NAME panels_tools_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/tools_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/tools-screenshots)
set_tests_properties(panels_tools_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# The context menu inside the window at the label's edges, the layer keys on a selection at the top, the
# bottom and the middle, and Lock on a mixed selection, with the real X pointer.
add_test(NAME panels_context_menu_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/context_menu_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/context-menu-screenshots)
set_tests_properties(panels_context_menu_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 240
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Files the image import cannot hold get their error box, the web process's memory read from /proc.
add_test(NAME panels_image_files_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/image_files_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/image-files-out)
set_tests_properties(panels_image_files_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 240
  ENVIRONMENT ${WINDOW_TEST_ENV})

add_test(NAME panels_font_lists_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/font_lists_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(panels_font_lists_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})
