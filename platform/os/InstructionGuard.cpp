/*
 * Probes an instruction by running it under a temporary SIGILL handler that jumps back out.
 */
#include "platform/os/InstructionGuard.h"

#include <csetjmp>
#include <csignal>

namespace
{

sigjmp_buf illegalInstructionJump;

void OnIllegalInstruction(int)
{
    siglongjmp(illegalInstructionJump, 1);
}

} // namespace

bool RunsWithoutIllegalInstruction(void (*instruction)())
{
    struct sigaction action = {};
    action.sa_handler = OnIllegalInstruction;
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    sigaction(SIGILL, &action, &previous);

    volatile bool ran = false;
    // The nonzero second argument saves the signal mask, so jumping out of the handler unblocks
    // SIGILL again.
    if (sigsetjmp(illegalInstructionJump, 1) == 0) {
        instruction();
        ran = true;
    }
    sigaction(SIGILL, &previous, nullptr);
    return ran;
}
