#pragma once

#include "engine/RenderObject.h"
#include "engine/String.h"

#include <vector>

class Frame;

namespace gfx
{
class Atomic;
class Clump;
class Frame;
class Hierarchy;
} // namespace gfx

// A model read from a ".dff" file, placed at its own position and rotation at every Update and drawn
// whole when any of its atomics can be in view. A file that cannot be read leaves an empty placeholder
// model, so a Clump that loaded always has one. Skinned models show their bind pose after loading.
class Clump : public RenderObject
{
public:
    Clump() = default;
    ~Clump() override;
    Clump(const Clump&) = delete;
    Clump& operator=(const Clump&) = delete;

    // Reading other file names than the stored ones loads the model again.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Clump"; }
    float GetCameraDistance() override;
    void Render() override;
    // Moves the model to the position and rotation; setting them alone does not.
    void Update(float dt) override;
    // Shares the geometry; the copy has its own frames and empty file names.
    virtual Clump* Clone();

    // True also when the placeholder stands in for an unreadable file; false (and no model) for a
    // skinned model exported without matrices.
    bool LoadClump(const char* fileName, const char* texturePath);
    void Destroy();

    gfx::Clump* GetRwClump() const { return clump; }
    gfx::Frame* GetFrame() const;
    // Appends the atomics in the kit's order and returns the array's new size.
    int GetAtomics(std::vector<gfx::Atomic*>& atomics) const;
    const String& GetFileName() const { return fileName; }

protected:
    // The copy's kit model and frame handle: a clone of this one's, when there is one.
    void CloneModelInto(Clump& copy) const;

    String fileName;
    String texturePath;
    gfx::Clump* clump = nullptr;
    Frame* frameHandle = nullptr;

private:
    gfx::Clump* ReadModel();
    void PrepareBindPose(gfx::Hierarchy& hierarchy);
};
