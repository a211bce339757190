#include "browser/WebSandbox.h"

// The WebBrowser control runs its pages inside this process: there is no web process to
// put in a sandbox.
WebSandboxProbe::WebSandboxProbe() : m_problem("the WebBrowser control has no web process") {}

WebSandboxProbe::~WebSandboxProbe() = default;

const std::string& WebSandboxProbe::Problem() {
    return m_problem;
}

void EnableWebSandbox(WebSandboxProbe&) {}
