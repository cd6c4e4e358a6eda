# Shared CMake helpers: every library and test program takes its sources from its folder, so
# adding a file needs no CMake change.

# The include roots: "core/...", "controls/...", "db/...", "host/...", "ormalind/..." from
# platform/, and "common/...", "rules/...", ... from src/.
add_library(tessarin_includes INTERFACE)
target_include_directories(tessarin_includes INTERFACE
    ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarin_includes INTERFACE Qt6::Core Qt6::Sql)

# tessarin_folder_sources(VAR DIR): the .cpp and .h files under DIR.
function(tessarin_folder_sources var dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# tessarin_add_tests(NAME DIR LIBS... [POSTGRES] [DISPLAY]): one GoogleTest program from the
# .cpp files under DIR. POSTGRES: its tests need the throw-away PostgreSQL cluster.
function(tessarin_add_tests name dir)
    cmake_parse_arguments(T "POSTGRES;DISPLAY" "" "LIBS" ${ARGN})
    tessarin_folder_sources(sources ${dir})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${T_LIBS} tessarin_test_support GTest::gtest GTest::gmock)
    # One environment variable only: gtest_discover_tests splits a list value apart.
    # A test that hangs (a modal window nobody answers) fails after five minutes.
    set(props ENVIRONMENT "TESSARIN_PG_SOCKET_DIR=${TESSARIN_PG_DIR}/sock" TIMEOUT 300)
    if(T_POSTGRES)
        list(APPEND props FIXTURES_REQUIRED postgres)
    endif()
    # Windows on one shared display take the focus from each other: one at a time.
    if(T_DISPLAY)
        list(APPEND props RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()
