#pragma once

#include "engine/Matrix3.h"
#include "engine/Singleton.h"
#include "engine/Vector3.h"
#include "platform/gfx/VideoMode.h"
#include "platform/os/Paint.h"

#include <vector>

class Camera;
class PrimaryCamera;
class World;

// The program's entry to the 3D kit: starts and stops the engine, chooses the video mode, owns the
// window's camera, remembers the current camera and world, ends every painted frame and publishes the
// kit's frame counters as watches.
class RenderWare : public Singleton<RenderWare>
{
public:
    RenderWare();
    ~RenderWare() override;

    // The log tells every step; false only for a missing window, a failed engine start-up, a missing
    // world plugin, a failed open or a failed start.
    bool Initialise(HWND window);
    void Exit();

    bool BeginPaint();
    // Shows the primary camera's raster and ends the paint; false when drawing the frame threw.
    bool Render();
    // The triangles the last frame shown drew, as its watch shows them.
    int GetTriangles() const { return triangles; }

    PrimaryCamera* GetPrimaryCamera() { return primaryCamera; }
    Camera* GetCamera() { return camera; }
    // Set the world first: a camera made current without a world is attached by the next SetWorld.
    void SetCamera(Camera* newCamera);
    // Setting no world also leaves no current camera.
    void SetWorld(World* newWorld);
    World* GetWorld() { return world; }

    int GetVideoModeCount() const { return int(videoModes.size()); }
    // False, leaving the record as it was, for an index outside the list.
    bool GetVideoMode(int index, gfx::VideoMode& record) const;

    // The current camera's place; without a current camera the values of the last query.
    Vector3* GetCameraPosition();
    float GetDistanceToCamera(const Vector3& position);
    // The current camera's right, up and at vectors as columns 0, 1 and 2.
    Matrix3* GetCameraOrientation();

    int wantedWidth = 800;
    int wantedHeight = 600;
    bool fullScreen = false;

private:
    int ChooseVideoMode();
    void CopyMetrics();
    void AddMetricWatches();

    PAINTSTRUCT paint;
    bool initialised = false;
    HWND window = nullptr;
    PrimaryCamera* primaryCamera = nullptr;
    Camera* camera = nullptr;
    Matrix3 cameraOrientation;
    Vector3 cameraPosition;
    World* world = nullptr;
    std::vector<gfx::VideoMode> videoModes;
    int triangles = 0;
    int processedTriangles = 0;
    int vertices = 0;
    int textureUploads = 0;
    int textureUploadSize = 0;
    int resourceAllocations = 0;
    int lightsChanged = 0;
    int materialChanges = 0;
    int renderStateChanges = 0;
    int textureStageStateChanges = 0;
    int vertexBufferSwitches = 0;
};
