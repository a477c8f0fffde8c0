// Ending the program at once, after a window has written what it must:
// windows call TerminateApplication; the installed handler ends the process
// (the default) or, in tests, records the call (TerminateCatcher).
//
//   ini.UpdateFile();
//   TerminateApplication();                 // does not return by default
//
//   TerminateCatcher ended;                 // in a test
//   form.btFechar->click();
//   EXPECT_EQ(ended.Calls(), 1);
#pragma once

#include <functional>

using TTerminateHandler = std::function<void()>;

// Installs a handler (an empty one restores the default); returns the previous one.
TTerminateHandler SetTerminateHandler(TTerminateHandler handler);
// Runs the handler; by default the process ends with exit code 0.
void TerminateApplication();

// Counts the calls of TerminateApplication for its lifetime instead of ending.
class TerminateCatcher {
public:
    TerminateCatcher();
    ~TerminateCatcher();
    TerminateCatcher(const TerminateCatcher &) = delete;
    TerminateCatcher &operator=(const TerminateCatcher &) = delete;
    int Calls() const { return calls_; }

private:
    int calls_ = 0;
    TTerminateHandler previous_;
};
