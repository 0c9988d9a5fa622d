/*
 * Loads a model file, keeps it at the object's position and rotation, and draws it when it is in
 * view. LoadClump reads the model or puts a placeholder in its place, takes over the file's
 * placement and sets a skeleton to its bind pose. From then on position and rotation lead: Update
 * writes them to the root frame, and Render and GetCameraDistance work from the frames, so a move
 * shows there only after Update. Destroy releases the model with its frames and must run before
 * another one is stored.
 */
#include "render/Clump.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Skin.h"
#include "platform/gfx/Stream.h"
#include "render/Camera.h"
#include "render/Frame.h"
#include "render/FrameHelpers.h"
#include "render/RenderWare.h"

#include <algorithm>
#include <memory>

namespace
{

FactoryRegistrar<RenderObjectFactory, Clump> registrar("Clump");

// The skeleton on the root frame, or else on the first of its direct children that carries one.
gfx::Hierarchy* FindHierarchy(const gfx::Frame* root)
{
    if (!root) {
        return nullptr;
    }
    if (root->GetHierarchy()) {
        return root->GetHierarchy();
    }
    // Only one level is searched; a skeleton deeper in the tree is not found and the model counts
    // as unskinned.
    for (const gfx::Frame* child : root->GetChildren()) {
        if (child->GetHierarchy()) {
            return child->GetHierarchy();
        }
    }
    return nullptr;
}

} // namespace

Clump::~Clump()
{
    // Destroy logs a warning when there is no model, so an empty clump skips it.
    if (clump) {
        Destroy();
    }
}

void Clump::Serialize(Serializer* serializer, const char* name)
{
    // The names are read into copies so that they can be compared with those of the loaded model.
    String newFileName = fileName;
    String newTexturePath = texturePath;
    serializer->BeginSection("Clump", name);
    serializer->Value("Position", &position);
    serializer->Value("Orientation", &rotation);
    serializer->Hint("filename [Geometry|*.dff]", "");
    serializer->Value("geometry", &newFileName);
    serializer->Value("textures", &newTexturePath);
    serializer->EndSection();
    // With unchanged names the loaded model stays, and a newly read placement reaches it at the
    // next Update.
    if (!serializer->IsReading() || (newFileName == fileName && newTexturePath == texturePath)) {
        return;
    }
    // Loading takes the model file's placement; the placement just read is what the settings ask for.
    Vector3 placedAt = position;
    Quaternion placedRotation = rotation;
    Destroy();
    LoadClump(newFileName.c_str(), newTexturePath.c_str());
    position = placedAt;
    rotation = placedRotation;
}

float Clump::GetCameraDistance()
{
    gfx::Frame* root = GetFrame();
    if (!root) {
        return RenderObject::GetCameraDistance();
    }
    // This is where the model was last placed, which can lag behind the position field until
    // Update runs.
    const gfx::Vector& at = root->GetModelling().pos;
    return RenderWare::Instance()->GetDistanceToCamera(Vector3(at.x, at.y, at.z));
}

void Clump::Render()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    gfx::Camera* kitCamera = camera ? camera->GetRwCamera() : nullptr;
    if (!clump || !kitCamera) {
        return;
    }
    for (const gfx::Atomic* atomic : clump->GetAtomics()) {
        gfx::Sphere sphere = atomic->GetWorldBoundingSphere();
        // The first atomic that is not wholly outside draws the whole clump and ends the loop, so
        // several visible atomics still give one draw. A model without atomics draws nothing.
        if (kitCamera->TestSphere(sphere.centre, sphere.radius) != gfx::FrustumTest::Outside) {
            clump->Render();
            return;
        }
    }
}

void Clump::Update(float /*dt*/)
{
    if (gfx::Frame* root = GetFrame()) {
        SetFrameTransform(position, rotation, root);
    }
}

// The copy constructor is deleted, so fields are carried over by hand and a new one has to be
// added here. The caller owns the copy.
Clump* Clump::Clone()
{
    Clump* copy = new Clump();
    copy->position = position;
    copy->rotation = rotation;
    copy->floatValue = floatValue;
    CloneModelInto(*copy);
    return copy;
}

void Clump::CloneModelInto(Clump& copy) const
{
    if (!clump) {
        return;
    }
    copy.clump = clump->Clone();
    // The handle wraps the copy's own root frame, so moving the copy leaves this model alone.
    // LoadClump makes no handle, so code using it must allow for null.
    copy.frameHandle = new Frame(copy.clump->GetFrame());
}

bool Clump::LoadClump(const char* newFileName, const char* newTexturePath)
{
    if (clump) {
        Destroy();
    }
    fileName = newFileName;
    texturePath = newTexturePath;
    DebugPrint("loading Clump: \"%s\" (\"%s\")\n", newFileName, newTexturePath);
    // The search path is set before reading because the model's textures are looked up along it.
    gfx::Image::SetSearchPath(newTexturePath);
    clump = ReadModel();
    if (!clump) {
        clump = gfx::Clump::CreatePlaceholder();
    }
    const gfx::Matrix& placement = clump->GetFrame()->GetModelling();
    // Without taking over the file's placement, the next Update would overwrite it with the old
    // position and rotation.
    position.Set(placement.pos.x, placement.pos.y, placement.pos.z);
    QuaternionFromRwMatrix(rotation, placement);

    gfx::Hierarchy* hierarchy = FindHierarchy(clump->GetFrame());
    if (!hierarchy) {
        return true;
    }
    // The bind pose is written into the skeleton's matrices, so a skeleton without them cannot be
    // prepared and the model is dropped.
    if (hierarchy->GetFlags() & gfx::Hierarchy::NO_MATRICES) {
        DebugError("Clump::LoadClump: Clump is exported with no matrices!\n");
        Destroy();
        return false;
    }
    PrepareBindPose(*hierarchy);
    return true;
}

gfx::Clump* Clump::ReadModel()
{
    // The kit's own complaint about a missing file would only repeat the line below.
    std::unique_ptr<gfx::Stream> stream(
        gfx::GetFileFunctions()->exists(fileName.c_str()) ? gfx::Stream::OpenRead(fileName.c_str()) : nullptr);
    if (!stream) {
        DebugError("Clump::LoadClump: Failed to load file <%s>!\n", fileName.c_str());
        return nullptr;
    }
    if (!stream->FindChunk(gfx::CHUNK_CLUMP)) {
        DebugError("Clump::LoadClump: Could not find chunk.\n");
        return nullptr;
    }
    gfx::Clump* model = nullptr;
    // An exception counts as a failed read, so LoadClump still gets its null and falls back on the
    // placeholder.
    try {
        model = gfx::Clump::Read(*stream);
    } catch (...) {
        model = nullptr;
    }
    if (!model) {
        DebugError("Clump::LoadClump: Failed to read clump.\n");
    }
    return model;
}

// Links each skinned atomic to the one skeleton and fills in its matrices. Skinned atomics share
// these, so where several have a skin, the last one's bones stand.
void Clump::PrepareBindPose(gfx::Hierarchy& hierarchy)
{
    for (gfx::Atomic* atomic : clump->GetAtomics()) {
        const gfx::Skin* skin = atomic->GetGeometry() ? atomic->GetGeometry()->GetSkin() : nullptr;
        if (!skin) {
            continue;
        }
        atomic->SetSkinHierarchy(&hierarchy);
        hierarchy.SetFlags(hierarchy.GetFlags() | gfx::Hierarchy::LOCAL_SPACE);
        // The smaller count keeps both arrays in range: 30 bones on a skeleton of 28 nodes fill 28
        // matrices.
        int bones = std::min(skin->GetBoneCount(), hierarchy.GetNodeCount());
        for (int bone = 0; bone < bones; ++bone) {
            // skinToBone leads from the model's space into the bone's, so its inverse is the
            // bone's place in the bind pose. The two cancel out and the vertices stay where they
            // were modelled.
            hierarchy.GetMatrix(bone) = skin->skinToBone[bone].Inverse();
        }
    }
}

void Clump::Destroy()
{
    if (!clump) {
        DebugError("Warning, can't destroy NULL-Pointer Clump!\n");
        return;
    }
    // The root is fetched now because the clump no longer knows it once SetFrame(nullptr) has run.
    gfx::Frame* root = clump->GetFrame();
    if (root) {
        for (gfx::Frame* child : root->GetChildren()) {
            if (gfx::Hierarchy* hierarchy = child->GetHierarchy()) {
                // The skeleton is detached while its frame still exists, then deleted.
                hierarchy->Detach();
                delete hierarchy;
                break;
            }
        }
    }
    // The clump lets go of its frame before the frames are destroyed, so deleting it later does
    // not touch freed ones.
    clump->SetFrame(nullptr);
    gfx::Frame::DestroyHierarchy(root);
    delete frameHandle;
    frameHandle = nullptr;
    delete clump;
    clump = nullptr;
}

gfx::Frame* Clump::GetFrame() const
{
    return clump ? clump->GetFrame() : nullptr;
}

int Clump::GetAtomics(std::vector<gfx::Atomic*>& atomics) const
{
    if (clump) {
        atomics.insert(atomics.end(), clump->GetAtomics().begin(), clump->GetAtomics().end());
    }
    // Earlier entries count too: an array of 3 and a model with 2 atomics give 5, and without a
    // model 3.
    return int(atomics.size());
}
