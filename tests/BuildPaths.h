#pragma once

// Where this build keeps what the tests read and run. Each test program gets them from a source the build
// generates for it (game_test_paths), so that no other object of the tests depends on where the tree lies
// and a compiler cache serves them to every clone.
extern const char* const TEST_FIXTURES;
extern const char* const BUILD_DIRECTORY;
extern const char* const DEMO_GAME_DIRECTORY;
extern const char* const DEMO_ARCHIVE;
extern const char* const GAME_DIRECTORY;
extern const char* const DATABUILDER;
extern const char* const SCENE_PICTURE;
extern const char* const DUNMARROW_EXECUTABLE;
extern const char* const PROBE_EXECUTABLE;
extern const char* const FAULT_SHIM;
