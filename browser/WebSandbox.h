#pragma once
// WebKit's web processes in bubblewrap's sandbox: no network of their own, no view of
// the player's files beyond what WebKit binds in. WebKit leaves it off unless asked,
// and aborts the whole program when it is on and bubblewrap cannot start, so it is
// asked for only after bubblewrap has shown that it can make such a sandbox here.

#include <string>

// bubblewrap's trial run, started at once so that it runs while the GUI starts.
class WebSandboxProbe {
public:
    WebSandboxProbe();
    ~WebSandboxProbe();
    WebSandboxProbe(const WebSandboxProbe&) = delete;
    WebSandboxProbe& operator=(const WebSandboxProbe&) = delete;

    // Waits for the trial run: empty when the sandbox can start here, else why not.
    const std::string& Problem();

private:
    std::string m_problem;
    int m_pid = -1;     // the trial run's process
    int m_errors = -1;  // the trial run's standard error
};

// Turns the sandbox on for the default web context, or says on standard error why it
// stays off. Called before any web process has started.
void EnableWebSandbox(WebSandboxProbe& probe);
