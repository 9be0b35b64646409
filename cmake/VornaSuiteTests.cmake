# Run by CTest before the tests (see vorna_add_test): lists the suites of one GoogleTest program and
# writes one CTest entry per suite into CTEST_FILE. One process per suite instead of one per test:
# a test program's start (libraries, Qt, the scratch home) costs more than most of its tests.
# Every test of the suite still runs; gtest names each failed one in the entry's output.
#   TEST_EXECUTABLE  the program          CTEST_FILE  the file to write
#   TEST_PREFIX      the entries' names start with it (a suite's name alone may recur in another
#                    program)
#   TEST_TIMEOUT     seconds per suite    TEST_ENVIRONMENT  the entries' ENVIRONMENT property
#   DISCOVERY_TIMEOUT  seconds the listing may take

function(vorna_register_suites)
  cmake_parse_arguments(ARG "" "TEST_EXECUTABLE;CTEST_FILE;TEST_PREFIX;TEST_TIMEOUT;DISCOVERY_TIMEOUT"
                        "TEST_ENVIRONMENT" ${ARGN})
  execute_process(
    COMMAND "${ARG_TEST_EXECUTABLE}" --gtest_list_tests
    TIMEOUT ${ARG_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE _listing
    ERROR_VARIABLE _errors
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR
            "Listing the tests of ${ARG_TEST_EXECUTABLE} failed (${_result}):\n${_listing}${_errors}")
  endif()
  # Suite lines start in the first column and end in a dot (a parameterised suite's line goes on
  # with its parameter after "#"); test lines are indented.
  string(REPLACE ";" "\\;" _listing "${_listing}")
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(_suite "${CMAKE_MATCH_1}")
      list(APPEND _suites "${_suite}")
      set(_count_${_suite} 0)
    elseif(_line MATCHES "^  [^ ]" AND _suites)
      math(EXPR _count_${_suite} "${_count_${_suite}} + 1")
    endif()
  endforeach()
  set(_content "")
  foreach(_suite IN LISTS _suites)
    # Suites gtest does not run without being asked (DISABLED_ names) get no entry.
    if(_suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    # Exit code 77 (the support library's main, asked through the environment): every test of the
    # suite skipped and none failed. Without timings from an earlier run CTest starts the entries
    # of most tests first (COST), so that no large suite is left to run alone at the end.
    set(_name "${ARG_TEST_PREFIX}${_suite}")
    # The suites on the shared database servers that load them hardest (many writers at once,
    # servers of their own halted and started again) run one at a time: side by side they
    # starved the servers of connections and failed each other.
    set(_lock "")
    if(_suite MATCHES "^Servers/")
      set(_lock " RESOURCE_LOCK vorna_db_servers")
    endif()
    string(APPEND _content
           "add_test([==[${_name}]==] [==[${ARG_TEST_EXECUTABLE}]==] [==[--gtest_filter=${_suite}.*]==])\n"
           "set_tests_properties([==[${_name}]==] PROPERTIES TIMEOUT ${ARG_TEST_TIMEOUT}"
           " ENVIRONMENT [==[${ARG_TEST_ENVIRONMENT}]==] SKIP_RETURN_CODE 77"
           " COST ${_count_${_suite}}${_lock})\n")
  endforeach()
  file(WRITE "${ARG_CTEST_FILE}" "${_content}")
endfunction()
