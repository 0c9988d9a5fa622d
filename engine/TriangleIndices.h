#pragma once

// The three vertex indices of one triangle in a vertex list.
struct TriangleIndices {
    int a;
    int b;
    int c;
};
