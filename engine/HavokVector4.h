#pragma once

// The physics kit's four-float vector layout; settings list only x, y and z.
struct HavokVector4 {
    float x;
    float y;
    float z;
    float w;
};
