/*
 * Plays a sprite sheet: Update moves a fractional frame forward and SetFrame turns the whole frame
 * into the texture coordinates of one cell. The grid and frameCount must match the sheet.
 */
#include "render/AnimatedBillboard.h"

#include "engine/ClampedIndex.h"
#include "platform/gfx/Raster.h"
#include "render/Texture.h"

#include <algorithm>

void AnimatedBillboard::SetGrid(int newRows, int newColumns)
{
    // The cell arithmetic divides by both counts.
    rows = std::max(newRows, 1);
    columns = std::max(newColumns, 1);
}

void AnimatedBillboard::SetFrame(int frame)
{
    frame = std::clamp(frame, 0, std::max(frameCount - 1, 0));
    // With 4 columns and 2 rows, frame 5 is column 1, row 1: u runs from 0.25 to 0.5 and v from
    // 0.5 to 1, before the inset.
    int column = frame % columns;
    int row = frame / columns;
    // Without a picture there is no texel to inset by.
    gfx::Raster* raster = texture ? texture->GetRaster() : nullptr;
    float tu = raster ? 1.0f / float(raster->GetWidth()) : 0.0f;
    float tv = raster ? 1.0f / float(raster->GetHeight()) : 0.0f;
    float cellWidth = 1.0f / float(columns);
    float cellHeight = 1.0f / float(rows);
    SetUV(float(column) / float(columns) + tu, float(row) / float(rows) + tv,
          float(column) / float(columns) + cellWidth - tu, float(row) / float(rows) + cellHeight - tv);
}

void AnimatedBillboard::Update(float dt)
{
    currentFrame += dt * speed;
    finished = false;
    if (currentFrame >= float(frameCount)) {
        finished = true;
        currentFrame = loop ? 0.0f : float(frameCount) - 0.0001f;
    }
    SetFrame(ClampedIndex(currentFrame, frameCount));
}
