# Read after tests/cups.cmake (the files are read in name order), whose fixture and env file it uses.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Codes drawn on the page, read back from the label picture, the print picture and the raw ZPL job on the
# private print scheduler (fixture vorpin_cups) by zbarimg (zbar-tools) and zxing-cpp (python3-zxing-cpp) and
# compared with zint's encodings; the pictures are kept in the build folder.
find_program(ZBARIMG zbarimg REQUIRED)
find_program(ZINT zint REQUIRED)
add_test(NAME canvas_codes_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/codes_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/canvas-codes ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(canvas_codes_webdriver PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK "xvfb;vorpin_cups_queues"
  TIMEOUT 420
  ENVIRONMENT ${WINDOW_TEST_ENV})
