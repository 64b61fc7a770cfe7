# The includes of the back end point down its layers (README, "Includes
# point one way"); the test names every include that does not.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME layering
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layering/includes_test.py ${CMAKE_SOURCE_DIR})
