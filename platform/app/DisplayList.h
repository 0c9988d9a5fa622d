#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an owner-drawn control draws, in its client pixels: filled rows, lines and texts in order. Colours
// are 0xRRGGBB.
struct DisplayList {
    struct Fill {
        int left, top, right, bottom;
        uint32_t rgb;
    };
    struct Line {
        int x0, y0, x1, y1;
        uint32_t rgb;
        int width;
    };
    struct Text {
        int x, y;
        uint32_t rgb;
        std::string text;
    };
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;

    void Clear()
    {
        fills.clear();
        lines.clear();
        texts.clear();
    }
};
