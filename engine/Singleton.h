#pragma once

// Base of every manager. The instance is a function-local static: built on the first call of Instance(),
// destroyed at process exit in the reverse order of first use.
template <class T> class Singleton
{
public:
    virtual ~Singleton() = default;

    static T* Instance()
    {
        static T instance;
        return &instance;
    }
};
