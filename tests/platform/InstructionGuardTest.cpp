#include "platform/os/InstructionGuard.h"

#include <gtest/gtest.h>

namespace
{

void IllegalInstruction()
{
    __builtin_trap();
}

void LegalInstruction() {}

} // namespace

TEST(InstructionGuard, IllegalInstructionIsCaught)
{
    EXPECT_FALSE(RunsWithoutIllegalInstruction(IllegalInstruction));
    EXPECT_TRUE(RunsWithoutIllegalInstruction(LegalInstruction));
    // The guard is gone again: a second try is caught the same way.
    EXPECT_FALSE(RunsWithoutIllegalInstruction(IllegalInstruction));
}
