#pragma once

#include "engine/Factories.h"
#include "engine/GameState.h"
#include "engine/MainProgram.h"

#include <string>
#include <vector>

// A game state that records the editor's commands; the answer to every command is the test's to set.
class RecordingState : public GameState
{
public:
    struct Call {
        std::string name;
        void* argument;
        // The text that came with the command: the data's, or the class name of "create game element".
        std::string text;
    };

    bool Init() override { return initialised = true; }
    bool Exit() override { return !(initialised = false); }
    bool Update(float) override { return true; }
    bool Render() override { return true; }
    int Command(const char* name, void* argument, void* data) override;

    static RecordingState* current;
    std::vector<Call> calls;
    int answer = 0;
};

// Makes a RecordingState the current game state for the test's life.
class CommandRecorder
{
public:
    CommandRecorder();
    ~CommandRecorder();
    std::vector<RecordingState::Call>& Calls() { return RecordingState::current->calls; }
    std::vector<std::string> Names() const;
    void Answer(int answer) { RecordingState::current->answer = answer; }
};
