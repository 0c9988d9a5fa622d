#pragma once

#include <vector>

namespace gfx
{

class Atomic;
class Frame;
class Stream;

// A model: atomics under a tree of frames. The clump owns its atomics and, while it holds it, its root
// frame with the whole tree below (and the hierarchies the frames carry).
class Clump
{
public:
    Clump() = default;
    ~Clump();
    Clump(const Clump&) = delete;
    Clump& operator=(const Clump&) = delete;

    // Null hands the frame tree back to the caller.
    void SetFrame(Frame* root) { frame = root; }
    Frame* GetFrame() const { return frame; }
    // Takes ownership; the atomic's frame should lie in the clump's tree.
    void AddAtomic(Atomic* atomic);
    const std::vector<Atomic*>& GetAtomics() const { return atomics; }

    // Draws every atomic with the current camera.
    bool Render() const;
    // Copies the frame tree, the atomics and the hierarchies (with their own matrices and
    // interpolators); the geometry is shared.
    Clump* Clone() const;

    // An empty model: a root frame at the origin and one atomic with no vertices and a bounding sphere
    // of radius 1.
    static Clump* CreatePlaceholder();

    // The body of a clump chunk (see CHUNK_CLUMP); textures are read through the image search path.
    // Null (and a log line) for bad data.
    static Clump* Read(Stream& stream);
    void Write(Stream& stream) const;
    // A whole file: one clump chunk holding Write's body.
    bool WriteFile(const char* name) const;

private:
    Frame* frame = nullptr;
    std::vector<Atomic*> atomics;
};

} // namespace gfx
