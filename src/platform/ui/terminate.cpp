/*
 * Ends the process, or passes the request to an installed handler; the catcher installs one that
 * counts requests and restores the previous one when destroyed.
 */
#include "platform/ui/terminate.h"

#include <cstdio>
#include <cstdlib>

namespace {

TTerminateHandler &Installed()
{
    static TTerminateHandler handler;
    return handler;
}

} // namespace

TTerminateHandler SetTerminateHandler(TTerminateHandler handler)
{
    TTerminateHandler previous = std::move(Installed());
    Installed() = std::move(handler);
    return previous;
}

void TerminateApplication()
{
    if (Installed()) {
        Installed()();
        // With a handler installed the process goes on, so callers must expect control to come
        // back.
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}

TerminateCatcher::TerminateCatcher() : previous_(SetTerminateHandler([this] { ++calls_; })) {}

TerminateCatcher::~TerminateCatcher() { SetTerminateHandler(std::move(previous_)); }
