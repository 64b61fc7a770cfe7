# The texts a Linux user reads name no Windows interface (tests/user_texts_check.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME user_texts_speak_of_cups
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/user_texts_check.py ${CMAKE_SOURCE_DIR})
