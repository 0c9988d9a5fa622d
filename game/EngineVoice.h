#pragma once

class Vector3;
class Voice3D;

// A long-lived positional voice of the named effect, held by the sound engine, which deletes it when it is
// cleared at the end of a level. Null when the engine refuses it (no sound): the refused voice is deleted.
Voice3D* AddEngineVoice(const char* effect, const Vector3& position);
