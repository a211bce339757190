#pragma once
// The control-container manager: asked for a site whenever a window hosts a browser,
// it hands out a CCustomControlSite so every hosted browser is set up the same way. It
// holds the scripting object that its sites give the pages as window.external.

namespace platform {
class Window;
}
class CCustomControlSite;
class CImpIDispatch;
class CViewAhead;

class CCustomOccManager {
public:
    CCustomOccManager() = default;
    virtual ~CCustomOccManager();
    CCustomOccManager(const CCustomOccManager&) = delete;
    CCustomOccManager& operator=(const CCustomOccManager&) = delete;

    // A new site for a browser that `container` hosts; the browser's widget owns it.
    // Null when it cannot be made.
    virtual CCustomControlSite* CreateSite(platform::Window* container);

    // The pages' window.external (theApp.m_pExternal, set by the application); not owned.
    // Null: pages get none.
    void SetExternal(CImpIDispatch* external) { m_pExternal = external; }
    CImpIDispatch* External() const { return m_pExternal; }

    // A view made ahead of its window, for the browser that navigates to its address;
    // not owned. Null: every browser makes its own.
    void SetViewAhead(CViewAhead* ahead) { m_pViewAhead = ahead; }
    CViewAhead* ViewAhead() const { return m_pViewAhead; }

private:
    CImpIDispatch* m_pExternal = nullptr;
    CViewAhead* m_pViewAhead = nullptr;
};

// Registers the manager that hosted browsers get their sites from (done once at
// start-up; the manager lives until the process ends). Without one, a browser keeps
// WebKit's own defaults.
void AfxEnableControlContainer(CCustomOccManager* manager);
CCustomOccManager* AfxGetControlContainer();
