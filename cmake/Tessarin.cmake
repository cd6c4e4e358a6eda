# Shared CMake helpers: every library and test program takes its sources from its folder, so
# adding a file needs no CMake change.

# Include paths start at a library's folder name ("core/Keys.h", "db/Connection.h",
# "frame/FramedForm.h"). Each library sees only its own folder and those of the libraries it
# links, so an include that points up a layer does not compile. A library's root is a
# folder of the build tree holding one link to its source folder.
# tessarin_include_root(TARGET NAME DIR): "NAME/..." reaches DIR for TARGET and its users.
function(tessarin_include_root target name dir)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
    endif()
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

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
