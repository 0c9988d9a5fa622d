#pragma once

#include "engine/Debug.h"
#include "engine/String.h"

#include <map>
#include <vector>

// A registry from class name to create function, filled by static initialisers and read afterwards.
template <class T> class Factory
{
public:
    using Product = T;
    using CreateFunction = T* (*)();

    // A second registration of a name replaces the first.
    void Register(const char* name, CreateFunction create) { creators[name] = create; }

    bool IsRegistered(const char* name) const { return creators.count(name) != 0; }

    // A new object of the named class, or null (with a message box) when nothing is registered under the name.
    T* Create(const char* name) const
    {
        auto found = creators.find(name);
        if (found == creators.end()) {
            DebugMessageBox("Factory: could not create\n\"%s\"", name);
            return nullptr;
        }
        return found->second();
    }

    // Logs the heading (or "Factory Entries:") and every registered name in name order.
    void Print(const char* heading) const
    {
        DebugPrint("%s\n", heading ? heading : "Factory Entries:");
        for (const auto& entry : creators)
            DebugPrint("  %s\n", entry.first.c_str());
        DebugPrint("\n");
    }

    // The registered names in name order, for callers that create one of each or try them in turn.
    std::vector<String> GetNames() const
    {
        std::vector<String> names;
        for (const auto& entry : creators)
            names.push_back(entry.first);
        return names;
    }

private:
    std::map<String, CreateFunction> creators;
};

// Enters a class into a registry during static initialisation:
//     static FactoryRegistrar<GameElementFactory, Crate> registrar("Crate");
template <class Registry, class Class> class FactoryRegistrar
{
public:
    explicit FactoryRegistrar(const char* name) { Registry::Instance()->Register(name, &Create); }

private:
    static typename Registry::Product* Create() { return new Class; }
};
