/*
 * Turns the panel's buttons and fields into pause, step and speed values that are read between
 * frames. OnInitDialog has to run first, because it fetches the controls the other methods use
 * unchecked. A click on Step only raises a flag: IsPaused then answers false until OnFrameStep
 * reports a frame that ran, after which the unchanged paused switch holds the game again.
 */
#include "editor/ControlPanel.h"

#include "platform/app/Controls.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr size_t SPEED_TEXT_LIMIT = 99;

const DialogTemplate CONTROL_PANEL = {
    "Control Panel",
    206,
    49,
    false,
    {{CControlPanel::ID_PAUSE, DialogControl::PUSH, "Pause", 7, 7, 50, 14},
     {CControlPanel::ID_STEP, DialogControl::PUSH, "Step", 62, 7, 50, 14},
     {0, DialogControl::LABEL, "Speed:", 122, 10, 26, 8},
     {CControlPanel::ID_SPEED, DialogControl::EDIT, "", 150, 7, 49, 13},
     {CControlPanel::ID_PHYSICS, DialogControl::CHECK_BOX, "Physics Simulation", 7, 30, 100, 10}}};

} // namespace

CControlPanel::CControlPanel() : CDialog(CONTROL_PANEL), windowPosition("Control Panel", WINDOW_POSITIONS_KEY) {}

bool CControlPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    stepButton = Item<CButton>(ID_STEP);
    speedField = Item<CEdit>(ID_SPEED);
    pauseButton = Item<CButton>(ID_PAUSE);
    physicsBox = Item<CButton>(ID_PHYSICS);
    pauseButton->SetWindowText("Pause");
    speedField->SetWindowText("1.0");
    stepButton->EnableWindow(false);
    physicsBox->SetCheck(true);
    speed = 1.0f;
    paused = false;
    stepRequest = false;
    windowPosition.Restore(this);
    // Until this is set, OnWindowPosChanged ignores moves, so those made during setup cannot
    // overwrite the saved position.
    restored = true;
    return true;
}

bool CControlPanel::OnCommand(int commandId, int code)
{
    if (commandId == ID_PAUSE && code == BN_CLICKED) {
        SetPaused(!paused);
        return true;
    }
    if (commandId == ID_STEP && code == BN_CLICKED) {
        stepRequest = true;
        return true;
    }
    // Enter in the speed field: the panel has no default button, and Enter must not hide it.
    if (commandId == IDOK && code == BN_CLICKED) {
        // Called for its effect of storing the typed speed; the result is not needed.
        GetSpeed();
        return true;
    }
    return CDialog::OnCommand(commandId, code);
}

void CControlPanel::Pause()
{
    SetPaused(true);
}

void CControlPanel::Resume()
{
    SetPaused(false);
}

void CControlPanel::SetPaused(bool pause)
{
    paused = pause;
    // The button names what the next click does. Step can be pressed only while paused.
    pauseButton->SetWindowText(paused ? "Play" : "Pause");
    stepButton->EnableWindow(paused);
}

bool CControlPanel::IsPaused() const
{
    return stepRequest ? false : paused;
}

void CControlPanel::OnFrameStep(bool ran)
{
    if (ran)
        stepRequest = false;
}

float CControlPanel::GetSpeed()
{
    float read = 0.0f;
    std::string text = speedField->GetWindowText().substr(0, SPEED_TEXT_LIMIT);
    // Reading stops at the first character that does not fit, so "2.5x" gives 2.5. Empty text,
    // "nan", "-1" and "250" keep the last speed.
    if (sscanf(text.c_str(), "%f", &read) == 1 && std::isfinite(read) && read >= 0.0f && read <= MAXIMUM_SPEED)
        speed = read;
    return speed;
}

bool CControlPanel::IsPhysicsEnabled() const
{
    return physicsBox->GetCheck();
}

void CControlPanel::OnWindowPosChanged(int x, int y, int width, int height)
{
    if (!restored)
        return;
    windowPosition.Update(x, y, width, height);
    windowPosition.Save();
}
