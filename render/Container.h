#pragma once

class Object;
class RenderObject;

// A list of objects that is filled and emptied by object.
class Container
{
public:
    virtual ~Container() = default;
    virtual bool Add(Object* object) = 0;
    virtual bool Remove(Object* object) = 0;
    virtual void RemoveAll();
    virtual bool IsEmpty() { return Count() == 0; }
    virtual int Count() = 0;
    // Null when the index is not below the count.
    virtual RenderObject* Get(int index) = 0;
};
