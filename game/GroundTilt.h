#pragma once

class Quaternion;
class Vector3;

// The rotation that stands a vehicle on ground of the normal, its heading kept along the X axis as far as the
// slope allows. False, with the tilt untouched, for a normal without length or along X, which gives no heading.
bool GroundTilt(const Vector3& normal, Quaternion& tilt);
