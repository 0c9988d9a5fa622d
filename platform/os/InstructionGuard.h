#pragma once

// Runs the function and reports whether it finished without an illegal-instruction signal.
bool RunsWithoutIllegalInstruction(void (*instruction)());
