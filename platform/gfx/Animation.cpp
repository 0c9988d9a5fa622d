/*
 * Loads, saves and samples key-framed node animations, and plays one on a set of poses. Read and
 * Write use one chunk holding the duration, the node count and then each node's key count and
 * keys. Interpolator keeps a time and, whenever the time or the animation changes, refreshes every
 * pose through PoseAt. It only borrows the animation, which must outlive its use there.
 */
#include "platform/gfx/Animation.h"

#include "platform/gfx/Log.h"
#include "platform/gfx/Stream.h"

#include <cstddef>
#include <memory>

namespace gfx
{
namespace
{

constexpr uint32_t CHUNK_ANIMATION = 0x101;
constexpr uint32_t MAX_NODES = 256;

// Keys are read as whole arrays: time, rotation x, y, z, w and translation, as in the file.
static_assert(sizeof(Animation::Key) == 32 && sizeof(KeyFrame) == 28 && offsetof(Animation::Key, pose.rotation) == 4 &&
              offsetof(Animation::Key, pose.translation) == 20);

} // namespace

Animation* Animation::Read(const char* name)
{
    std::unique_ptr<Stream> stream(Stream::OpenRead(name));
    if (!stream) {
        return nullptr;
    }
    uint32_t nodeCount = 0;
    std::unique_ptr<Animation> animation(new Animation());
    // The chain stops at the first failure, and the count is checked before it sizes anything: 256
    // nodes pass, 257 fail.
    bool ok = stream->FindChunk(CHUNK_ANIMATION) && stream->ReadFloat(animation->duration) &&
              stream->ReadU32(nodeCount) && nodeCount <= MAX_NODES;
    if (ok) {
        animation->nodes.resize(nodeCount);
    }
    for (uint32_t node = 0; ok && node < nodeCount; ++node) {
        uint32_t keyCount = 0;
        // The product is taken in 64 bits: 0x08000000 keys of 32 bytes would wrap to 0 in 32 bits
        // and pass. Checking it against the bytes left keeps a bad count from causing a huge
        // allocation.
        ok = stream->ReadU32(keyCount) && keyCount * 32ull <= stream->Remaining();
        std::vector<Key>& keys = animation->nodes[node];
        keys.resize(ok ? keyCount : 0);
        // Each key is 32 bytes, so 8 floats; one that is not finite rejects the whole file.
        ok = ok && stream->ReadArray(keys) &&
             stream->CheckFinite(reinterpret_cast<const float*>(keys.data()), keys.size() * 8);
    }
    if (!ok) {
        LogError("animation <%s>: not a readable animation", name);
        return nullptr;
    }
    // The caller owns the result and deletes it.
    return animation.release();
}

bool Animation::Write(const char* name) const
{
    std::unique_ptr<Stream> stream(Stream::OpenWrite(name));
    stream->BeginChunk(CHUNK_ANIMATION);
    stream->WriteFloat(duration);
    stream->WriteU32(uint32_t(nodes.size()));
    for (const std::vector<Key>& keys : nodes) {
        stream->WriteU32(uint32_t(keys.size()));
        for (const Key& key : keys) {
            // The order of these writes must match the memory layout of Key, since Read fills
            // whole keys at once.
            const Quaternion& q = key.pose.rotation;
            stream->WriteFloat(key.time);
            stream->WriteFloat(q.x);
            stream->WriteFloat(q.y);
            stream->WriteFloat(q.z);
            stream->WriteFloat(q.w);
            stream->WriteVector(key.pose.translation);
        }
    }
    stream->EndChunk();
    return stream->Close();
}

KeyFrame Animation::PoseAt(int node, float time) const
{
    if (node < 0 || node >= int(nodes.size()) || nodes[node].empty()) {
        return KeyFrame();
    }
    const std::vector<Key>& keys = nodes[node];
    if (time <= keys.front().time) {
        return keys.front().pose;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first later key ends the span, so a.time <= time < b.time and the division is never
        // by zero, even where two keys share a time. With keys at 1 and 3, time 1.5 gives t =
        // 0.25.
        if (time < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float t = (time - a.time) / (b.time - a.time);
            return {Slerp(a.pose.rotation, b.pose.rotation, t),
                    a.pose.translation + (b.pose.translation - a.pose.translation) * t};
        }
    }
    return keys.back().pose;
}

bool Interpolator::SetAnimation(const Animation* newAnimation)
{
    // Recompute asks for one pose per node of the hierarchy, so the counts must agree. A refused
    // animation leaves the current one playing.
    if (newAnimation && int(newAnimation->nodes.size()) != GetNodeCount()) {
        LogError("animation: %d nodes for a hierarchy of %d", int(newAnimation->nodes.size()), GetNodeCount());
        return false;
    }
    // The time is not reset: the new animation is sampled where the last one stood. With null the
    // poses stay as they were.
    animation = newAnimation;
    Recompute();
    return true;
}

void Interpolator::AddTime(float step)
{
    if (step == 0.0f) {
        return;
    }
    // The time is neither wrapped nor clamped to the duration; a looping caller has to step it
    // back itself.
    time += step;
    Recompute();
}

void Interpolator::Recompute()
{
    if (!animation) {
        return;
    }
    for (int node = 0; node < GetNodeCount(); ++node) {
        poses[node] = animation->PoseAt(node, time);
    }
}

} // namespace gfx
