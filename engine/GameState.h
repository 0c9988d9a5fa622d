#pragma once

// A mode of the whole game (the menu, a level being played). MainProgram creates it by name, calls Init
// once, Update and Render every frame while it is current, and Exit before deleting it.
class GameState
{
public:
    virtual ~GameState() = default;

    // Loads everything the state needs, drawing its own loading screen meanwhile; sets the initialised flag.
    virtual bool Init() = 0;
    // Releases what Init built and clears the initialised flag.
    virtual bool Exit() = 0;
    virtual bool Update(float dt) = 0;
    virtual bool Render() = 0;
    // An editor command given as text; 0 when the state does not handle it.
    virtual int Command(const char* name, void* argument, void* data);
    virtual bool IsInitialised() const { return initialised; }
    // True for a state that shows a page and waits for the player (the menu, the pause page): it needs no
    // more frames than the eye does, and the machine idles between them.
    virtual bool PacesFrames() const { return false; }

protected:
    bool initialised = false;
};
