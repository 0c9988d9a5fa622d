#pragma once

#include "engine/String.h"

// Paths every subsystem builds its file names from; empty until start-up, MainProgram::Init and the play
// state set them.
extern String startDirectory; // the current directory at start, with a backslash appended
extern String projectPath;    // the "ProjectPath" setting
extern String levelPath;      // the current level's folder
extern String texturePath;    // "texturesHigh\" or "texturesLow\"
extern String qualityName;    // "High" or "Low"

// Frame-control switches: the frame step scales the game's dt by the speed and gives it 0 while paused; the
// play state steps physics only while it is enabled. A single step's game time, when one is asked for, is
// the game's dt of the next frame whatever the frame's length (0 when none is). Only the editor's control
// panel changes them.
extern float gameSpeed;
extern bool gamePaused;
extern bool physicsEnabled;
extern float gameStepTime;
