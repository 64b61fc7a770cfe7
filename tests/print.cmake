# The print dialog end to end: the real program driven by WebKit's WebDriver
# under its own X server (tests/with_display.sh), printing to the private CUPS scheduler of
# tests/cups.cmake (fixture vorpin_cups) and its capture listener.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME print_dialog_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/print/print_test.py $<TARGET_FILE:vorpin> ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(print_dialog_webdriver PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK "xvfb;vorpin_cups_queues"
  TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# The band the printer leaves unprinted, told by the print dialog before a
# print on the DYMO LabelWriter 450's queue.
add_test(NAME print_band_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/print/band_test.py $<TARGET_FILE:vorpin> ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(print_band_webdriver PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK "xvfb;vorpin_cups_queues"
  TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# A table's size typed in the properties panel is the size drawn and printed.
add_test(NAME print_table_size_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/print/table_size_test.py $<TARGET_FILE:vorpin> ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(print_table_size_webdriver PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK "xvfb;vorpin_cups_queues"
  TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# On a 1280 x 720 screen: the print dialog stays on a click beside it; a tall or wide label's preview fits its frame.
add_test(NAME print_dialog_place_webdriver
  COMMAND ${WITH_DISPLAY} --screen 1280x720
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/print/dialog_place_test.py $<TARGET_FILE:vorpin> ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(print_dialog_place_webdriver PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK "xvfb;vorpin_cups_queues"
  TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})
