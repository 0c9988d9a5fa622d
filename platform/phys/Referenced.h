#pragma once

namespace phys
{

// Intrusive reference count shared by every kit object. A new object holds one reference for its creator;
// the last RemoveReference deletes it.
class Referenced
{
public:
    Referenced(const Referenced&) = delete;
    Referenced& operator=(const Referenced&) = delete;

    void AddReference();
    void RemoveReference();
    int GetReferenceCount() const { return referenceCount; }

protected:
    Referenced() = default;
    virtual ~Referenced() = default;

private:
    int referenceCount = 1;
};

} // namespace phys
