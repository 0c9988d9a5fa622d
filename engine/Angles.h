#pragma once

// Angles in radians, taken into [0, 2 pi] before they are compared.

// The signed shortest turn from one angle to the other, in (-pi, pi].
float AngleDifference(float from, float to);
// From (wrapped) plus t times the shortest turn; the result is not wrapped again and may lie slightly
// outside [0, 2 pi).
float LerpAngle(float from, float to, float t);
