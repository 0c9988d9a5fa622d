/*
 * Routes reports, errors and assertions to the installed handler, or to a default one that prints
 * to standard error. The Raise functions look the handler up at each call, so a newly installed
 * one takes effect at once.
 */
#include "platform/phys/ErrorHandler.h"

#include <cstdio>

namespace phys
{

namespace
{

void Print(const char* prefix, const char* kind, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s%s: %s (in %s %d)\n", prefix, kind, message, file, line);
}

// Created at first use, so it is ready even when something is raised during static initialization.
ErrorHandler& DefaultHandler()
{
    static ErrorHandler* handler = new ErrorHandler; // never released: it outlives every other kit object
    return *handler;
}

ErrorHandler* installed = nullptr;

} // namespace

void ErrorHandler::Report(const char* kind, const char* message, const char* file, int line)
{
    Print("", kind, message, file, line);
}

void ErrorHandler::Error(const char* kind, const char* message, const char* file, int line)
{
    Print("error: ", kind, message, file, line);
}

void ErrorHandler::Assert(const char* kind, const char* message, const char* file, int line)
{
    Print("assert: ", kind, message, file, line);
}

void ErrorHandler::Output(const char* text)
{
    std::fputs(text, stderr);
}

void SetErrorHandler(ErrorHandler* handler)
{
    // Referencing the new handler before releasing the old keeps it alive when the same one is
    // installed again.
    if (handler)
        handler->AddReference();
    ErrorHandler* previous = installed;
    // Switched before the release, so a report raised while the previous handler is destroyed
    // reaches the new one.
    installed = handler;
    if (previous)
        previous->RemoveReference();
}

ErrorHandler* GetErrorHandler()
{
    return installed ? installed : &DefaultHandler();
}

void RaiseReport(const char* kind, const char* message, const char* file, int line)
{
    GetErrorHandler()->Report(kind, message, file, line);
}

void RaiseError(const char* kind, const char* message, const char* file, int line)
{
    GetErrorHandler()->Error(kind, message, file, line);
}

void RaiseAssert(const char* kind, const char* message, const char* file, int line)
{
    GetErrorHandler()->Assert(kind, message, file, line);
}

} // namespace phys
