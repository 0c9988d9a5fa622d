/*
 * Puts a recording state in the place of the editor's, so that commands sent to the current state
 * end up in a list. CommandRecorder installs it and shuts the program down at the end, and its
 * accessors need that state alive.
 */
#include "tests/editor/CommandRecorder.h"

#include "platform/app/TreeCtrl.h"

#include <cstring>

namespace
{

FactoryRegistrar<GameStateFactory, RecordingState> registrar("GameEditorRecorder");

} // namespace

RecordingState* RecordingState::current = nullptr;

int RecordingState::Command(const char* name, void* argument, void* data)
{
    std::string text;
    // Here the name comes in the argument, while other commands bring text in data; without data
    // the text stays empty.
    if (std::strcmp(name, "create game element") == 0)
        text = static_cast<const char*>(argument);
    else if (data && std::strcmp(name, "rename object") == 0)
        text = static_cast<TVITEM*>(data)->text;
    else if (data)
        text = static_cast<const char*>(data);
    calls.push_back(Call{name, argument, text});
    return answer;
}

CommandRecorder::CommandRecorder()
{
    MainProgram::Instance()->ChangeState("GameEditorRecorder");
    MainProgram::Instance()->SetGame();
    // The cast relies on the state just created under the registered name.
    RecordingState::current = static_cast<RecordingState*>(MainProgram::Instance()->GetCurrentState());
}

CommandRecorder::~CommandRecorder()
{
    MainProgram::Instance()->Exit();
    RecordingState::current = nullptr;
}

std::vector<std::string> CommandRecorder::Names() const
{
    std::vector<std::string> names;
    for (const RecordingState::Call& call : RecordingState::current->calls)
        names.push_back(call.name);
    return names;
}
