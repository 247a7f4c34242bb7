# Read by ctest, through the file bench/CMakeLists.txt generates: one test for each benchmark
# of ZONARIUM_BENCH, running it alone for ZONARIUM_BENCH_MIN_TIME. The names are asked of the
# program each time ctest starts, so they always match the program as built.

if(NOT EXISTS "${ZONARIUM_BENCH}")
    # Not built yet: a test that fails, rather than no test at all.
    add_test(Bench.NotBuilt "${ZONARIUM_BENCH}")
    return()
endif()

execute_process(COMMAND "${ZONARIUM_BENCH}" --benchmark_list_tests=true
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    # The same command as a test, so the failure shows among the results.
    add_test(Bench.List "${ZONARIUM_BENCH}" --benchmark_list_tests=true)
    set_tests_properties(Bench.List PROPERTIES TIMEOUT 60)
    return()
endif()

string(REGEX MATCHALL "[^\n]+" names "${listed}")
foreach(name IN LISTS names)
    string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" pattern "${name}")
    add_test("Bench.${name}" "${ZONARIUM_BENCH}" "--benchmark_filter=^${pattern}$"
        "--benchmark_min_time=${ZONARIUM_BENCH_MIN_TIME}")
    # A run that reports an error (SkipWithError) or matches nothing fails too, and the
    # timeout turns a hang into a failure. Each runs alone: a benchmark loads the machine, and
    # the priority one must see no stand-in game of the Wine tests.
    set_tests_properties("Bench.${name}" PROPERTIES
        TIMEOUT 120
        RUN_SERIAL TRUE
        ENVIRONMENT QT_QPA_PLATFORM=offscreen
        FAIL_REGULAR_EXPRESSION "ERROR OCCURRED;Failed to match any benchmarks")
endforeach()
