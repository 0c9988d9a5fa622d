/*
 * Runs six floats through one serializer section, the same code for loading and saving, and after
 * a load hands the new values to the primary camera.
 */
#include "render/RenderWareSettings.h"

#include "engine/Serializer.h"
#include "engine/WW2Parameters.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

RenderWareSettings renderWareSettings;

void RenderWareSettings::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("RenderWare Settings", name);
    serializer->Value("near clip", &nearClip);
    serializer->Value("far clip low", &farClipLow);
    serializer->Value("far clip medium", &farClipMedium);
    serializer->Value("far clip high", &farClipHigh);
    serializer->Value("view x", &viewX);
    serializer->Value("view y", &viewY);
    serializer->EndSection();
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    // Before RenderWare::Initialise has made the primary camera, the values are read and kept here
    // but not applied.
    if (!serializer->IsReading() || !camera) {
        return;
    }
    // GetQuality keeps a hand-edited option inside 0 to 2.
    const float farClips[] = {farClipLow, farClipMedium, farClipHigh};
    camera->SetClipPlanes(nearClip, farClips[WW2Parameters::Instance()->GetQuality()]);
    camera->SetViewWindow(viewX, viewY);
}
