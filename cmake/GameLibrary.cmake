# Each folder is an OBJECT library: every object file reaches every executable, so creators that
# register themselves during static initialisation are never dropped by the linker.
set(GAME_LIBRARIES "" CACHE INTERNAL "")

function(game_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${name} OBJECT ${sources})
    else()
        # A folder whose code has not been written yet still gets a target.
        add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC Threads::Threads ${ARG_LINKS})
    set(GAME_LIBRARIES ${GAME_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# Links every game library directly (object files do not travel through other targets).
function(game_link_all target)
    target_link_libraries(${target} PRIVATE ${GAME_LIBRARIES})
endfunction()

# One GoogleTest executable per folder under tests/.
function(game_test name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    game_link_all(${name})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${name} ENVIRONMENT
        "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endfunction()
