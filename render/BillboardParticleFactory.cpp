/*
 * Holds the look shared by a kind of billboard particle and stamps it on each one it makes. The
 * settings come from Init or from Serialize, and Create passes them to the billboard inside a new
 * particle. Blend and depth values are copied there, so changing them later affects only particles
 * made afterwards.
 */
#include "render/BillboardParticleFactory.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "render/BillboardParticle.h"
#include "render/Texture.h"

namespace
{

const char* const BLEND_HINT = "combobox [Zero][One][Source Color][Inv. Source Color][Source Alpha]"
                               "[Inv. Source Alpha][Dest Alpha][Inv. Dest Alpha][Dest Color][Inv. Dest Color]"
                               "[Source Alpha Sat.]";

// Blends are listed as their place in the combobox, one below the kit's code.
void SerializeBlend(Serializer* serializer, const char* name, int& blend)
{
    // The default source blend 5 is listed as 4, which is Source Alpha counted from Zero at 0.
    // When writing, the value goes 5, 4, 5 and so comes back unchanged.
    int listed = blend - 1;
    serializer->Hint(BLEND_HINT, "");
    serializer->Value(name, &listed);
    blend = listed + 1;
}

} // namespace

void BillboardParticleFactory::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Billboard Particle Factory", name);
    if (texture)
        serializer->Value("texture", texture);
    SerializeBlend(serializer, "Blend Src", sourceBlend);
    SerializeBlend(serializer, "Blend Dest", destinationBlend);
    serializer->Value("row count", &rows);
    serializer->Value("column count", &columns);
    serializer->Value("frames count", &framesCount);
    serializer->Value("Z Write", &zWrite);
    serializer->Value("Z Test", &zTest);
    serializer->EndSection();
    // Only values just read can bring in a bad count, so writing leaves the fields alone.
    if (serializer->IsReading()) {
        CheckCount("row count", rows);
        CheckCount("column count", columns);
        CheckCount("frames count", framesCount);
    }
}

void BillboardParticleFactory::CheckCount(const char* name, int& count)
{
    if (count >= 1)
        return;
    DebugWarning("BillboardParticleFactory: \"%s\" %d is below 1, 1 is used\n", name, count);
    count = 1;
}

void BillboardParticleFactory::Init(Texture* newTexture, int newSourceBlend, int newDestinationBlend, int newRows,
                                    int newColumns)
{
    texture = newTexture;
    sourceBlend = newSourceBlend;
    destinationBlend = newDestinationBlend;
    rows = newRows;
    columns = newColumns;
    // A sheet of 4 rows and 4 columns gets 16 frames; Serialize can set another number, such as 10
    // for a partly filled sheet.
    framesCount = rows * columns;
    zTest = true;
    zWrite = false;
}

// The factory keeps no pointer to the new particle, so it belongs to the caller.
Particle* BillboardParticleFactory::Create()
{
    auto* particle = new BillboardParticle;
    ParticleBillboard& billboard = particle->GetBillboard();
    billboard.Init(texture, sourceBlend, destinationBlend);
    billboard.SetGrid(rows, columns);
    billboard.frameCount = framesCount;
    billboard.SetFrame(0);
    // This must follow Init, which resets the depth switches. The order here is test, then write,
    // the reverse of Billboard::SetDepth, and the compiler cannot tell two swapped bools apart.
    billboard.SetDepthTest(zTest, zWrite);
    return particle;
}
