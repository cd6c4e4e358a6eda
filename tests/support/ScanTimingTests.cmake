# Read by ctest after the discovered tests of the window test programs: the tests that type
# scans as a scanner does, a few milliseconds a key, run with nothing else beside them, so that a
# machine busy with other tests does not stretch the gaps between a scan's keys.
foreach(_test IN LISTS test_gui_TESTS test_gui_input_method_TESTS)
    if(_test MATCHES "InListScan|ContinuousScan|^Scanner/|PinyinScan")
        set_tests_properties("${_test}" PROPERTIES RUN_SERIAL ON)
    endif()
endforeach()
