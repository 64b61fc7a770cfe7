# The open dialog on the real program, driven by WebKit's WebDriver under its
# own X server (tests/with_display.sh), over a label store seeded and read back from outside.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME open_dialog_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/open/open_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(open_dialog_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Names and file names with markup, the pages' policy and the import's limits on the real program.
add_test(NAME outside_text_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/open/outside_text_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(outside_text_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# What an open and an import had to change (shapes dropped or changed, a label size out of limits), told on the real program.
add_test(NAME open_load_warnings_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/open/load_warnings_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(open_load_warnings_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Label Setup shows the open label's size after another stored label was opened; Apply unchanged leaves it saved.
add_test(NAME open_label_setup_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/open/label_setup_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(open_label_setup_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})

# What a design may hold: a value nested 50,000 deep refused, a text of a million characters cut, on the real program.
add_test(NAME open_content_bounds_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/open/content_bounds_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(open_content_bounds_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})
