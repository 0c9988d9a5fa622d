#pragma once

// The lines the play state writes around the sections of its level settings and savegames.
inline constexpr char SEPARATOR[] = "# ------------------------------------------------";
inline constexpr char OBJECT_START[] = "OBJECT START";
inline constexpr char DYNAMIC_OBJECT_START[] = "DYNAMIC OBJECT START";
// A savegame's separator, play-time and level lines, before its blocks.
inline constexpr int SAVEGAME_HEADER_LINES = 3;
