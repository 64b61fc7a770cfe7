# The private CUPS scheduler and the tests that print through it.
#
# Fixture `vorpin_cups`: the test cups_harness_start starts a private cupsd
# (tests/cups_harness/start.sh) and writes its settings to
# ${VORPIN_CUPS_ENV_FILE}; cups_harness_stop stops it. A test that needs the
# scheduler sets FIXTURES_REQUIRED vorpin_cups and reads that file (see
# tests/cups_harness/README.md). Tests that print and read the capture
# folders also take RESOURCE_LOCK vorpin_cups_queues.
set(VORPIN_CUPS_ENV_FILE ${CMAKE_BINARY_DIR}/cups_harness.env)

add_test(NAME cups_harness_start
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cups_harness/start.sh ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(cups_harness_start PROPERTIES FIXTURES_SETUP vorpin_cups TIMEOUT 180)
add_test(NAME cups_harness_stop
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cups_harness/stop.sh ${VORPIN_CUPS_ENV_FILE})
set_tests_properties(cups_harness_stop PROPERTIES FIXTURES_CLEANUP vorpin_cups TIMEOUT 60)

file(GLOB CUPS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/cups_harness/*_test.cpp)
add_executable(vorpin_cups_tests ${CUPS_TEST_SOURCES})
target_include_directories(vorpin_cups_tests PRIVATE tests tests/cups_harness)
target_compile_definitions(vorpin_cups_tests PRIVATE
  VORPIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VORPIN_INVOKE="$<TARGET_FILE:vorpin-invoke>"
  VORPIN_CUPS_ENV_FILE="${VORPIN_CUPS_ENV_FILE}")
target_link_libraries(vorpin_cups_tests PRIVATE vorpin_platform GTest::gtest GTest::gtest_main GTest::gmock)
add_dependencies(vorpin_cups_tests vorpin-invoke)
gtest_discover_tests(vorpin_cups_tests
  TEST_PREFIX "cups."
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    FIXTURES_REQUIRED vorpin_cups
    RESOURCE_LOCK vorpin_cups_queues
    TIMEOUT 120
    ENVIRONMENT "LC_ALL=C.UTF-8")

# Driverless printers found by DNS-SD: a harness of the test's own in
# namespaces of its own, beside a message bus and an Avahi of its own
# (tests/cups_harness/dnssd_run.sh, as root).
add_executable(vorpin_cups_dnssd_test ${CMAKE_SOURCE_DIR}/tests/cups_harness/dnssd/cups_dnssd_test.cpp)
target_include_directories(vorpin_cups_dnssd_test PRIVATE tests tests/cups_harness)
target_compile_definitions(vorpin_cups_dnssd_test PRIVATE
  VORPIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VORPIN_INVOKE="$<TARGET_FILE:vorpin-invoke>"
  VORPIN_CUPS_ENV_FILE="")
target_link_libraries(vorpin_cups_dnssd_test PRIVATE vorpin_platform GTest::gtest GTest::gtest_main)
add_dependencies(vorpin_cups_dnssd_test vorpin-invoke)
add_test(NAME cups_dnssd
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cups_harness/dnssd_run.sh $<TARGET_FILE:vorpin_cups_dnssd_test>)
set_tests_properties(cups_dnssd PROPERTIES TIMEOUT 240 ENVIRONMENT "LC_ALL=C.UTF-8")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Bounded and true answers of the printer calls: a scheduler of the test's
# own, which it stops with SIGSTOP, so no fixture is shared.
add_test(NAME cups_answers
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cups_harness/answers_test.py $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(cups_answers PROPERTIES TIMEOUT 300)

# A scheduler restarted at 30 points of a print: a scheduler of the test's
# own, which it ends and starts again.
add_test(NAME cups_restart
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cups_harness/restart_test.py $<TARGET_FILE:vorpin-invoke>)
set_tests_properties(cups_restart PROPERTIES TIMEOUT 400)
