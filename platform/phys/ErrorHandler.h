#pragma once

#include "platform/phys/Referenced.h"

namespace phys
{

// Receives the kit's reports, errors and assertions, and its plain report output. The default writes
// everything to standard error and carries on; the game installs its own handler.
class ErrorHandler : public Referenced
{
public:
    virtual void Report(const char* kind, const char* message, const char* file, int line);
    virtual void Error(const char* kind, const char* message, const char* file, int line);
    virtual void Assert(const char* kind, const char* message, const char* file, int line);
    virtual void Output(const char* text);
};

// Installs a handler: the kit takes a reference on the new one and releases the previous one.
// Null restores the default handler.
void SetErrorHandler(ErrorHandler* handler);
ErrorHandler* GetErrorHandler();

void RaiseReport(const char* kind, const char* message, const char* file, int line);
void RaiseError(const char* kind, const char* message, const char* file, int line);
void RaiseAssert(const char* kind, const char* message, const char* file, int line);

} // namespace phys
