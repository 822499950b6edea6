# A sample program on the shared test main, registered as the programs whose skips ctest shows are;
# asked nothing, it passes. skip_report_test runs it through ctest, asking it to skip, fail or crash.
poly_test(skip_report_sample SOURCES ${CMAKE_CURRENT_LIST_DIR}/skip_report_sample.cpp)
poly_skips_shown(skip_report_sample)

poly_test(skip_report_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkipReportTest.cpp)
target_compile_definitions(skip_report_test PRIVATE POLY_CTEST="${CMAKE_CTEST_COMMAND}"
                                                    POLY_TESTS_CTESTFILE="${CMAKE_CURRENT_BINARY_DIR}/CTestTestfile.cmake")
add_dependencies(skip_report_test skip_report_sample)
