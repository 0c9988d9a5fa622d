/*
 * Defines the shared paths and frame switches; play starts unpaused at normal speed.
 */
#include "engine/Globals.h"

String startDirectory;
String projectPath;
String levelPath;
String texturePath;
String qualityName;

float gameSpeed = 1.0f;
bool gamePaused = false;
bool physicsEnabled = true;
float gameStepTime = 0.0f;
