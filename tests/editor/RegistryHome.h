#pragma once

#include "platform/os/Registry.h"
#include "tests/engine/TempDirectory.h"

#include <cstdlib>
#include <string>

// A registry of the test's own: the configuration folder points into a fresh temporary directory.
class RegistryHome
{
public:
    RegistryHome()
    {
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        previous = saved ? saved : "";
        setenv("XDG_CONFIG_HOME", temporary.Path().c_str(), 1);
        RegistryReload();
    }
    ~RegistryHome()
    {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        RegistryReload();
    }
    RegistryHome(const RegistryHome&) = delete;
    RegistryHome& operator=(const RegistryHome&) = delete;

private:
    TempDirectory temporary{"editor-registry"};
    std::string previous;
};
