# Configures the project as scripts/run.sh does, with the packages of the tests and benchmarks
# hidden, and checks that the program, the Windows-side helper it carries and the demo's
# directory server are still there to build.
# cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -P program_only.cmake
file(REMOVE_RECURSE "${BINARY}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring without the test packages failed:\n${output}")
endif()
file(READ "${BINARY}/CMakeFiles/TargetDirectories.txt" targets)
foreach(wanted zonarium zonarium-dirserver zonarium_wine_helper)
    if(NOT targets MATCHES "/${wanted}\\.dir(\n|$)")
        message(FATAL_ERROR "No target ${wanted} without the test packages:\n${targets}")
    endif()
endforeach()
foreach(unwanted zonarium_app_tests zonarium_bench)
    if(targets MATCHES "/${unwanted}\\.dir(\n|$)")
        message(FATAL_ERROR "${unwanted} is built without asking for the tests")
    endif()
endforeach()
file(REMOVE_RECURSE "${BINARY}")
