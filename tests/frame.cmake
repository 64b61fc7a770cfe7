# The page frame on the real program, driven by WebKit's WebDriver under its
# own X server (tests/with_display.sh, with the helpers of tests/window): the splash and
# main pages at start-up, the page's fonts, the stored theme from the first
# paint, closing the main window, the editor window's controls, the window on a small screen, and
# the user guide and about box with the window in several languages. The pictures the tests take are kept
# in the build folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(FRAME_XVFB ${WITH_DISPLAY} ${Python3_EXECUTABLE})
set(FRAME_SCREENSHOTS ${CMAKE_BINARY_DIR}/frame-screenshots)

foreach(name startup theme editor help_about)
  add_test(NAME frame_${name}
    COMMAND ${FRAME_XVFB} ${CMAKE_SOURCE_DIR}/tests/frame/${name}_test.py $<TARGET_FILE:vorpin> ${FRAME_SCREENSHOTS})
endforeach()
add_test(NAME frame_close COMMAND ${FRAME_XVFB} ${CMAKE_SOURCE_DIR}/tests/frame/close_test.py $<TARGET_FILE:vorpin>)
# A screen smaller than the window's configured size.
add_test(NAME frame_small_screen
  COMMAND ${WITH_DISPLAY} --screen 1280x720 ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/frame/small_screen_test.py
    $<TARGET_FILE:vorpin>)
set_tests_properties(frame_startup frame_theme frame_close frame_small_screen PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 120
  ENVIRONMENT ${WINDOW_TEST_ENV})
set_tests_properties(frame_editor frame_help_about PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})
# Every dialog holds the keyboard's focus while open; the open dialog's search placeholder in every language.
add_test(NAME frame_dialog_focus
  COMMAND ${FRAME_XVFB} ${CMAKE_SOURCE_DIR}/tests/frame/dialog_focus_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(frame_dialog_focus PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300 ENVIRONMENT ${WINDOW_TEST_ENV})
# Every language's open dialog footer and shortcut captions on one line each, on a 1280 x 720 screen.
add_test(NAME frame_text_lines
  COMMAND ${WITH_DISPLAY} --screen 1280x720 ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/frame/text_lines_test.py
    $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke> ${CMAKE_BINARY_DIR}/text-lines-screenshots)
set_tests_properties(frame_text_lines PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300 ENVIRONMENT ${WINDOW_TEST_ENV})
