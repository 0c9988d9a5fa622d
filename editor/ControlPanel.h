#pragma once

#include "editor/WindowPosition.h"
#include "platform/app/Dialog.h"

class CButton;
class CEdit;

// The game's speed, pause, single steps and the physics switch, read by the idle call between frames.
class CControlPanel : public CDialog
{
public:
    static constexpr int ID_SPEED = 1037;
    static constexpr int ID_STEP = 1040;
    static constexpr int ID_PAUSE = 1041;
    static constexpr int ID_PHYSICS = 1058;
    // Above this the physics would step without end; a faster game is no use to anyone.
    static constexpr float MAXIMUM_SPEED = 100.0f;

    CControlPanel();

    // The game time a single step runs: one physics step.
    static constexpr float STEP_TIME = 1.0f / 60.0f;

    // Holds the game, as the Pause button does, and lets it run again, as Play does.
    void Pause();
    void Resume();
    // False once when a step was asked for, so one frame runs; else the paused switch.
    bool IsPaused() const;
    // STEP_TIME while a step is asked for, else 0.
    float GetStepTime() const { return stepRequest ? STEP_TIME : 0.0f; }
    // The speed field read as a finite number from 0 to 100; otherwise the last good speed.
    float GetSpeed();
    bool IsPhysicsEnabled() const;
    // A step request is used up by a frame step that ran the game.
    void OnFrameStep(bool ran);

    bool OnInitDialog() override;
    bool OnCommand(int commandId, int code) override;
    void OnWindowPosChanged(int x, int y, int width, int height) override;

private:
    void SetPaused(bool pause);

    CButton* stepButton = nullptr;
    CEdit* speedField = nullptr;
    CButton* pauseButton = nullptr;
    WindowPosition windowPosition;
    CButton* physicsBox = nullptr;
    bool paused = false;
    float speed = 1.0f;
    bool stepRequest = false;
    bool restored = false;
};
