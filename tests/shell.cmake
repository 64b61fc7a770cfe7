# The desktop shell on a real X server: each test runs the program under its
# own xvfb-run with HOME, XDG_* and APPDATA in a temporary folder
# (tests/shell/harness.py). They share the lock "xvfb" so that no two X
# servers are started at the same moment (xvfb-run -a picks its display by
# looking for a free one).
find_program(XVFB_RUN xvfb-run REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Drives the save dialog and the window move of the modules test.
find_program(XDOTOOL xdotool REQUIRED)

foreach(name windows instance webdriver modules task_close)
  add_test(NAME shell_${name}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24 -nolisten tcp"
      ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/shell/${name}_test.py $<TARGET_FILE:vorpin>)
  set_tests_properties(shell_${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 120)
endforeach()

# The fatal start-up paths need no X server.
add_test(NAME shell_fatal
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/shell/fatal_test.py $<TARGET_FILE:vorpin>)
