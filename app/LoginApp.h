#pragma once
// The application object and the state that the windows, the scripting object and
// the launch share.

#include <cstdint>
#include <memory>
#include <string>

#include "browser/ImpIDispatch.h"

class CLoginApp {
public:
    CLoginApp() = default;
    CLoginApp(const CLoginApp&) = delete;
    CLoginApp& operator=(const CLoginApp&) = delete;

    // The whole life of the program: start-up, the modal run of the main window and
    // the tear-down. Always returns false; the process ends afterwards.
    bool InitInstance();

    // Token of the image layer's start-up; nothing reads it afterwards.
    std::uintptr_t m_gdiplusToken = 0;
    // The one window.external object; owned here, destroyed after the modal run.
    std::unique_ptr<CImpIDispatch> m_pExternal;
    // Launcher argument text in the locale's character set; handed to the login's launch
    // flow at start-up, written only by its SetLaunchArgs, read only by its
    // StartGameLauncher.
    std::string m_launchArgs;
};

extern CLoginApp theApp;
