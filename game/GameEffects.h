#pragma once

// Enters the names of every sound effect a level may play into the sound engine, without descriptions:
// the level settings' "Sound Engine" block fills them in.
void RegisterGameEffects();
