#pragma once

// Single-precision constants. They are constant-initialised, so they hold their values before any
// dynamic static initialiser in another file reads them.
inline constexpr float PI = 3.14159274f; // 4 * atan2(1, 1) rounded to float
inline constexpr float TWO_PI = PI * 2.0f;
inline constexpr float HALF_PI = PI * 0.5f;
inline constexpr float INV_TWO_PI = 1.0f / TWO_PI;
inline constexpr float DEG_TO_RAD = PI * 0.0055555557f;
inline constexpr float RAD_TO_DEG = 1.0f / DEG_TO_RAD;
