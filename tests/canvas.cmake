# The canvas page on the real program, driven by WebKit's WebDriver under
# its own X server (tests/with_display.sh, with the helpers of tests/window). The
# screenshots of every kind and of path text, light and dark, are kept in
# the build folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME canvas_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/canvas_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/canvas-screenshots)
set_tests_properties(canvas_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})

add_test(NAME canvas_text_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/text_test.py $<TARGET_FILE:vorpin>
    ${CMAKE_BINARY_DIR}/canvas-screenshots)
set_tests_properties(canvas_text_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Designs of 2,000 and 10,000 shapes moved by key and undone and dragged, the window answering throughout the
# 2,000; one of 10,000 saved, opened, moved and saved again, and resized by a handle, the window answering throughout.
add_test(NAME canvas_large_design_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/large_design_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(canvas_large_design_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 420
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Shapes dragged with the real X pointer on designs of 5, 2,000 and 10,000 shapes: the stored move is the pointer's
# move from the press, however fast the pointer went.
add_test(NAME canvas_drag_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/drag_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(canvas_drag_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Designs of 2,000 and 10,000 shapes, drawn from pictures: after each edit the screen is what Konva itself
# draws of the same nodes.
add_test(NAME canvas_pictures_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/pictures_test.py $<TARGET_FILE:vorpin>)
set_tests_properties(canvas_pictures_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 420
  ENVIRONMENT ${WINDOW_TEST_ENV})

# Selection, key moves, real pointer drags, handles, hits after a move, snapping, stacking order, undo and the
# label on the screen against its picture, on designs of 5, 2,000 and 10,000 shapes: one test a size, each
# seeding its design once; the screenshots are kept in the build folder.
foreach(size_and_timeout 5:180 2000:300 10000:600)
  string(REPLACE ":" ";" size_and_timeout ${size_and_timeout})
  list(GET size_and_timeout 0 shapes)
  list(GET size_and_timeout 1 timeout)
  add_test(NAME canvas_design_${shapes}_webdriver
    COMMAND ${WITH_DISPLAY}
      ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/design_sizes_test.py $<TARGET_FILE:vorpin> ${shapes}
      ${CMAKE_BINARY_DIR}/canvas-sizes)
  set_tests_properties(canvas_design_${shapes}_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT ${timeout}
    ENVIRONMENT ${WINDOW_TEST_ENV})
endforeach()

# A resize handle clicked without a move on a just opened label is no edit, with the real X pointer.
add_test(NAME canvas_handle_click_webdriver
  COMMAND ${WITH_DISPLAY}
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/canvas/handle_click_test.py $<TARGET_FILE:vorpin>
    $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(canvas_handle_click_webdriver PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 180
  ENVIRONMENT ${WINDOW_TEST_ENV})
