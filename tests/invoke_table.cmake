# The golden table of the commands: every command of the dispatcher through
# the real vorpin-invoke on the private CUPS scheduler (fixture vorpin_cups),
# compared line by line with tests/invoke_table/expected.txt. After a change
# that is meant to change a reply or a job's bytes, rewrite the table with
#   python3 tests/invoke_table/invoke_table.py build/vorpin-invoke build/cups_harness.env \
#     tests/invoke_table/expected.txt --write
# (with the scheduler started by tests/cups_harness/start.sh) and review its diff.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME invoke_table
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/invoke_table/invoke_table.py
    $<TARGET_FILE:vorpin-invoke> ${VORPIN_CUPS_ENV_FILE} ${CMAKE_SOURCE_DIR}/tests/invoke_table/expected.txt)
set_tests_properties(invoke_table PROPERTIES
  FIXTURES_REQUIRED vorpin_cups
  RESOURCE_LOCK vorpin_cups_queues
  TIMEOUT 900)
