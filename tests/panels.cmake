# The property panels on the real program, driven by WebKit's WebDriver
# under its own xvfb-run (the shell's harness, tests/shell/harness.py).
find_program(XVFB_RUN xvfb-run REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME panels_properties_webdriver
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24 -nolisten tcp"
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/properties_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/panels-screenshots)
set_tests_properties(panels_properties_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 240)

add_test(NAME panels_tools_webdriver
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24 -nolisten tcp"
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/panels/tools_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/tools-screenshots)
set_tests_properties(panels_tools_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300)
