/*
 * Installs the process signals before looking up the registered application, whose Run supplies
 * the exit code; without one it returns 1.
 */
#include "platform/app/Application.h"
#include "platform/os/ProcessSignals.h"

#include <cstdio>

int main()
{
    InstallProcessSignals();
    Application* application = Application::Instance();
    if (!application) {
        std::fprintf(stderr, "dunmarrow: no application object is registered, nothing to run\n");
        return 1;
    }
    return application->Run();
}
