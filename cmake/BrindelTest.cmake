find_package(GTest REQUIRED)

# add_project_test(NAME SOURCES... LIBS ... [QT]): one test executable registered with ctest.
# QT tests run on the offscreen platform with a private runtime directory and a time-out, so a
# modal box nobody answers fails the test instead of hanging.
function(add_project_test name)
    cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    brindel_set_warnings(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        BRINDEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_QT)
        target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=120000;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime")
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
        file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
        include(GoogleTest)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
endfunction()
