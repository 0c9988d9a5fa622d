#pragma once

#include <cstddef>

// The managers made so far, in the order they were made: a test that starts the whole game again after a
// shutdown takes them down to where they stood before its start, so that the next start finds fresh ones.
namespace Singletons
{

using Destroyer = void (*)();
void Add(Destroyer destroy);
// How many managers live now: a mark for ResetSince.
size_t Count();
// Destroys the managers made since the mark, the newest first; the next Instance() of each makes it again.
void ResetSince(size_t mark);

} // namespace Singletons

// Base of every manager. The instance is made on the first call of Instance() and destroyed at process exit
// in the reverse order of first use.
template <class T> class Singleton
{
public:
    virtual ~Singleton() = default;

    static T* Instance()
    {
        Holder& holder = GetHolder();
        if (!holder.instance)
            holder.Make();
        return holder.instance;
    }

private:
    struct Holder {
        Holder() { Make(); }
        ~Holder() { Destroy(); }
        void Make()
        {
            instance = new T;
            Singletons::Add(&Singleton::Reset);
        }
        // The instance stays reachable while its destructor runs.
        void Destroy()
        {
            delete instance;
            instance = nullptr;
        }

        T* instance = nullptr;
    };

    static Holder& GetHolder()
    {
        static Holder holder;
        return holder;
    }
    static void Reset() { GetHolder().Destroy(); }
};
