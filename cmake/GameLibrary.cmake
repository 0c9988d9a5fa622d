# A layer is a folder's include root with the layers below it. The root is a folder of the build tree that
# holds only a link to the source folder, so that an include of a folder the layer does not see finds no
# file and fails to build. The layers below are kept for the links too (game_link_layers).
function(game_layer name)
    cmake_parse_arguments(ARG "" "" "BELOW" ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
    add_library(layer_${name} INTERFACE)
    target_include_directories(layer_${name} INTERFACE ${root})
    foreach(below ${ARG_BELOW})
        target_link_libraries(layer_${name} INTERFACE layer_${below})
    endforeach()
    set_property(GLOBAL PROPERTY GAME_LAYER_${name} ${name})
    set_property(GLOBAL PROPERTY GAME_LAYER_BELOW_${name} ${ARG_BELOW})
endfunction()

# Each folder is an OBJECT library: every object file of it reaches every program that links it, so creators
# that register themselves during static initialisation are never dropped by the linker. It sees its own layer
# and those below it, never the source tree's root. A program links only the libraries of its layers and those
# below (game_link_layers), so that a call up the layers fails to link as an include of them fails to build.
function(game_library name)
    cmake_parse_arguments(ARG "" "LAYER" "LINKS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PUBLIC layer_${ARG_LAYER} Threads::Threads ${ARG_LINKS})
    game_header_check(${name} ${ARG_LAYER} ${ARG_LINKS})
    # Nothing of a folder builds before the checks have passed, whichever target the build asks for.
    add_dependencies(${name} include_check)
    game_library_built_by_fuzz_targets_only(${name})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY GAME_LAYER_LIBRARIES_${ARG_LAYER} ${name})
    set_property(DIRECTORY PROPERTY GAME_LIBRARY ${name})
    set_property(DIRECTORY PROPERTY GAME_LIBRARY_LAYER ${ARG_LAYER})
endfunction()

# The sources of the folder's library that may include the other layers named: the crossings the layering
# allows. They build into a library of their own, <library>_crossing, which a program links only together with
# the layers they see.
#   game_crossing(Lensflares.cpp SEE physics)
function(game_crossing)
    cmake_parse_arguments(ARG "" "" "SEE" ${ARGN})
    get_property(library DIRECTORY PROPERTY GAME_LIBRARY)
    get_property(layer DIRECTORY PROPERTY GAME_LIBRARY_LAYER)
    list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE crossing)
    get_target_property(sources ${library} SOURCES)
    list(REMOVE_ITEM sources ${crossing})
    set_target_properties(${library} PROPERTIES SOURCES "${sources}")
    foreach(seen ${ARG_SEE})
        set_property(SOURCE ${crossing} APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/layers/${seen})
    endforeach()
    set(name ${library}_crossing)
    add_library(${name} OBJECT ${crossing})
    target_link_libraries(${name} PUBLIC ${library})
    add_dependencies(${name} include_check)
    if(TARGET ${library}_header_check)
        add_dependencies(${name} ${library}_header_check)
    endif()
    game_library_built_by_fuzz_targets_only(${name})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY GAME_LAYER_CROSSINGS_${layer} ${name})
    set_property(GLOBAL PROPERTY GAME_CROSSING_SEES_${name} ${ARG_SEE})
endfunction()

# The fuzz tree builds only the libraries its targets link.
function(game_library_built_by_fuzz_targets_only name)
    if(DUNMARROW_FUZZ)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()

# Links the libraries of the layers named and of every layer below them, each directly (object files do not
# travel through other targets), with the crossings of those layers whose seen layers are among them. CROSSINGS
# names layers whose crossings the program links in any case, with the layers they see.
#   game_link_layers(test_render LAYERS render CROSSINGS render engine)
function(game_link_layers target)
    cmake_parse_arguments(ARG "" "" "LAYERS;CROSSINGS" ${ARGN})
    set(crossings "")
    set(layers ${ARG_LAYERS})
    foreach(layer ${ARG_CROSSINGS})
        get_property(named GLOBAL PROPERTY GAME_LAYER_CROSSINGS_${layer})
        foreach(crossing ${named})
            get_property(seen GLOBAL PROPERTY GAME_CROSSING_SEES_${crossing})
            list(APPEND layers ${layer} ${seen})
        endforeach()
        list(APPEND crossings ${named})
    endforeach()
    # Every layer below those, once.
    set(closure "")
    while(layers)
        list(POP_FRONT layers layer)
        if(NOT layer IN_LIST closure)
            list(APPEND closure ${layer})
            get_property(below GLOBAL PROPERTY GAME_LAYER_BELOW_${layer})
            list(APPEND layers ${below})
        endif()
    endwhile()
    set(libraries "")
    foreach(layer ${closure})
        get_property(own GLOBAL PROPERTY GAME_LAYER_LIBRARIES_${layer})
        list(APPEND libraries ${own})
        get_property(candidates GLOBAL PROPERTY GAME_LAYER_CROSSINGS_${layer})
        foreach(crossing ${candidates})
            get_property(seen GLOBAL PROPERTY GAME_CROSSING_SEES_${crossing})
            set(inside TRUE)
            foreach(layer_seen ${seen})
                if(NOT layer_seen IN_LIST closure)
                    set(inside FALSE)
                endif()
            endforeach()
            if(inside)
                list(APPEND crossings ${crossing})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES crossings)
    target_link_libraries(${target} PRIVATE ${libraries} ${crossings})
    # The programs may include anything below the source tree's root.
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Links every game library and every crossing: the game itself, its tools and benchmarks.
function(game_link_all target)
    get_property(libraries GLOBAL PROPERTY GAME_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${libraries})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A header is compiled only by the sources that include it, on their include roots: one of a lower folder that
# only higher folders include would reach upward unseen. So every header of the library's folder is compiled on
# the folder's own layer, in one source the build generates (never linked), before the library itself. The wait
# goes through a custom target: the build never waits for the objects of a library that another one depends on.
function(game_header_check name layer)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT headers)
        return()
    endif()
    list(TRANSFORM headers REPLACE "^(.+)$" "#include \"\\1\"")
    list(JOIN headers "\n" content)
    set(check ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "${content}\n" @ONLY)
    add_library(${name}_headers OBJECT ${check})
    game_library_built_by_fuzz_targets_only(${name}_headers)
    target_link_libraries(${name}_headers PRIVATE layer_${layer} ${ARGN})
    add_custom_target(${name}_header_check DEPENDS $<TARGET_OBJECTS:${name}_headers>)
    add_dependencies(${name} ${name}_header_check)
endfunction()

# One GoogleTest executable per folder under tests/. Each of its tests tells CTest what it takes, so that
# `ctest -j` neither overloads the machine nor kills a test that a loaded machine only slowed down:
# PROCESSORS, the cores one test process keeps busy (1 unless given), and TIMEOUT, in seconds (300 unless
# given). COST, where given, orders the tests longest first in every run (CTest orders by the times it measured
# only the tests without one). More entries, "Whole.<name>", run every test in one process, so that a fixture
# that leaves something behind fails the test after it: WHOLE_SHARDS of them, each with every so many of the
# tests (1 unless given), so that no one of them takes much of a run's time; WHOLE_COST is their cost. SLICED
# leaves them out for an executable whose tests are too many for that, which names slices of its tests with
# game_test_slice instead. The tests of a layer's folder link that layer, its crossings and the layers below;
# CROSSINGS names the other layers whose crossings they test. Those of the other folders link everything.
function(game_test name)
    cmake_parse_arguments(ARG "SLICED" "PROCESSORS;TIMEOUT;COST;WHOLE_SHARDS;WHOLE_COST" "CROSSINGS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    if(NOT ARG_PROCESSORS)
        set(ARG_PROCESSORS 1)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    add_executable(${name} ${sources})
    # The tests' own code is compiled for a quick build, not for speed: the game's code they run is the
    # libraries', optimized as the build type says. The option comes after the build type's.
    target_compile_options(${name} PRIVATE -Og)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    get_property(layer GLOBAL PROPERTY GAME_LAYER_${folder})
    if(layer)
        game_link_layers(${name} LAYERS ${layer} CROSSINGS ${layer} ${ARG_CROSSINGS})
    else()
        game_link_all(${name})
    endif()
    # Our own main: a test program ends on a close signal from outside, also while it runs a game.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(${name} REUSE_FROM test_headers)
    game_test_paths(${name} TEST_FIXTURES "${PROJECT_SOURCE_DIR}/tests/fixtures")
    # Listing the tests only starts the program, but on a loaded machine that can take long.
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 300
        PROPERTIES LABELS ${name} PROCESSORS ${ARG_PROCESSORS} TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST})
    # Headless, llvmpipe drawing in the test's own thread (the one core PROCESSORS counts by default: the
    # play tests draw small, where drawing threads only waited on each other), and a registry of the build's
    # own, also for a plain `ctest`. gtest_discover_tests would pass a list on as separate values: the
    # environment is set on every test the executable listed, once CTest has read them.
    set(environment "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=0")
    string(APPEND environment ";XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${file} "if(${name}_TESTS)\n    set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
    set_target_properties(${name} PROPERTIES GAME_TEST_ENVIRONMENT "${environment}" GAME_TEST_TIMEOUT ${ARG_TIMEOUT})
    if(NOT ARG_SLICED)
        game_test_slice(${name} Whole.${name} "*" SHARDS ${ARG_WHOLE_SHARDS} COST ${ARG_WHOLE_COST})
    endif()
endfunction()

# GoogleTest's headers cost most of a test source's build: read once, into the header every test program's
# sources start from. Only headers that never change; the game's own would rebuild every test for each edit of
# theirs. The test programs are built with the same options, so that they can share it.
function(game_test_headers)
    set(source ${CMAKE_BINARY_DIR}/test_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own source.\n")
    add_library(test_headers OBJECT ${source})
    target_compile_options(test_headers PRIVATE -Og)
    target_link_libraries(test_headers PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <filesystem>
                              <fstream> <functional> <memory> <string> <vector>)
endfunction()

# A CTest entry that runs the tests the GoogleTest filter picks, in the order of the executable, in one process:
#   game_test_slice(test_e2e Whole.test_e2e.EditorThenPlay "EditorPlayTest.*:GameWW2FrameTest.*")
# With SHARDS n, n entries "<entry>/1of<n>" and so on share those tests out, each every n-th of them in order,
# so that each still runs tests of every kind after one another; COST as game_test's.
function(game_test_slice name entry filter)
    cmake_parse_arguments(ARG "" "SHARDS;COST" "" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    get_target_property(environment ${name} GAME_TEST_ENVIRONMENT)
    get_target_property(timeout ${name} GAME_TEST_TIMEOUT)
    if(ARG_SHARDS EQUAL 1)
        game_test_entry(${name} ${entry} ${filter} "${environment}" ${timeout} ${ARG_COST})
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(sharded "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
        game_test_entry(${name} ${entry}/${number}of${ARG_SHARDS} ${filter} "${sharded}" ${timeout} ${ARG_COST})
    endforeach()
endfunction()

function(game_test_entry name entry filter environment timeout cost)
    add_test(NAME ${entry} COMMAND ${name} --gtest_filter=${filter} --gtest_brief=1)
    set_tests_properties(${entry} PROPERTIES LABELS ${name} TIMEOUT ${timeout} COST ${cost}
                         ENVIRONMENT "${environment}")
endfunction()

# Properties of some tests of a test executable, named in full ("Suite.Test", "Prefix/Suite.Test/0"), over
# the executable's own: set once CTest has read the names the executable listed. A name that matches no
# test is ignored, as CTest ignores it; each value is a single one (no lists).
#   game_test_properties(test_e2e TESTS PlaythroughTest.Chain PROPERTIES TIMEOUT 1200 COST 900)
function(game_test_properties name)
    cmake_parse_arguments(ARG "" "" "TESTS;PROPERTIES" ${ARGN})
    if(NOT TARGET ${name})
        return()
    endif()
    get_property(count DIRECTORY PROPERTY GAME_TEST_PROPERTY_FILES)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(DIRECTORY PROPERTY GAME_TEST_PROPERTY_FILES ${count})
    set(arguments "")
    foreach(argument ${ARG_TESTS} PROPERTIES ${ARG_PROPERTIES})
        string(APPEND arguments " [==[${argument}]==]")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties_${count}.cmake)
    file(WRITE ${file} "set_tests_properties(${arguments})\n")
    # After the include file of the discovered tests, which gtest_discover_tests appended before.
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Paths a test program reads or runs (tests/BuildPaths.h), defined in a source the build generates for it, as
# name and value pairs; values may be generator expressions:
#   game_test_paths(test_e2e DUNMARROW_EXECUTABLE "$<TARGET_FILE:dunmarrow>")
function(game_test_paths target)
    get_property(count TARGET ${target} PROPERTY GAME_TEST_PATH_FILES)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(TARGET ${target} PROPERTY GAME_TEST_PATH_FILES ${count})
    set(content "#include \"tests/BuildPaths.h\"\n")
    while(ARGN)
        list(POP_FRONT ARGN path_name path_value)
        string(APPEND content "const char* const ${path_name} = \"${path_value}\";\n")
    endwhile()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths_${count}.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
endfunction()

# The include roots keep the layers only for files named from the tree's root: "../game/X.h" would reach any
# folder from the including file's own. Every build that changed a source of the folders checks that none
# climbs with "..".
#   game_include_check(platform engine tests)
function(game_include_check)
    set(sources "")
    foreach(folder ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
             ${PROJECT_SOURCE_DIR}/${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    set(list ${CMAKE_BINARY_DIR}/include-check-sources.txt)
    list(JOIN sources "\n" text)
    file(CONFIGURE OUTPUT ${list} CONTENT "${text}\n" @ONLY)
    set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSOURCES=${list} -DSTAMP=${stamp}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        DEPENDS ${sources} ${list} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMENT "Checking that no include climbs out of its folder" VERBATIM)
    add_custom_target(include_check ALL DEPENDS ${stamp})
endfunction()
