#pragma once

// The smallest power of two not below n; 1 for n up to 1.
int NextPowerOfTwo(int n);
