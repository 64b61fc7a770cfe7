# The desktop shell on a real X server: each test runs the program under its
# own X server (tests/with_display.sh) with HOME, XDG_* and APPDATA in a temporary folder
# (tests/window/program.py). The window tests of a suite share the lock
# "xvfb": one runs at a time, beside the suite's other tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Drives the save dialog and the window move of the modules test.
find_program(XDOTOOL xdotool REQUIRED)

foreach(name windows instance webdriver modules task_close)
  add_test(NAME shell_${name}
    COMMAND ${WITH_DISPLAY}
      ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/shell/${name}_test.py $<TARGET_FILE:vorpin>)
  set_tests_properties(shell_${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 120 ENVIRONMENT ${WINDOW_TEST_ENV})
endforeach()

# The fatal start-up paths need no X server.
add_test(NAME shell_fatal
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/shell/fatal_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(shell_fatal PROPERTIES ENVIRONMENT ${WINDOW_TEST_ENV})

# The main view's web process killed: the page comes back with the label as last saved and says so.
add_test(NAME shell_page_stopped
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/shell/page_stopped_test.py $<TARGET_FILE:vorpin> $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(shell_page_stopped PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300 ENVIRONMENT ${WINDOW_TEST_ENV})
