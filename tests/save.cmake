# Saving and exporting labels on the real program, driven by WebKit's
# WebDriver under its own X server (tests/with_display.sh); the label store is read back with
# vorpin-invoke and sqlite3, the exported files with pdfinfo and pdfimages.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME save_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/save/save_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(save_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

add_test(NAME export_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/save/export_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(export_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

add_test(NAME rename_title_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/save/rename_title_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(rename_title_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})

# The Save and Rename dialogs open with the name selected; a new design's proposed name rounds its sizes.
add_test(NAME save_name_fields_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/save/name_fields_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(save_name_fields_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})
