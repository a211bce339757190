#include "app/LoginApp.h"

#include "browser/CustomOccManager.h"
#include "browser/ImpIDispatch.h"
#include "browser/ViewAhead.h"
#include "launch/FileLocations.h"
#include "launch/GameLaunch.h"
#include "platform/ImageLayer.h"
#include "platform/MessageBox.h"
#include "platform/UserDirs.h"
#include "platform/Window.h"
#include "ui/DownloadProgressDlg.h"
#include "ui/LaunchFlow.h"
#include "ui/LoginActiveDlg.h"
#include "ui/LoginDlg.h"

CLoginApp theApp;

namespace {

// Every hosted browser gets its site from this manager; it lasts until the process ends.
CCustomOccManager& ControlSiteManager() {
    static CCustomOccManager manager;
    return manager;
}

}  // namespace

bool CLoginApp::InitInstance() {
    // The common controls, the shell and visual managers and the registry key have no
    // counterpart here: nothing the program does depends on them.
    m_pExternal = std::make_unique<CImpIDispatch>();
    ControlSiteManager().SetExternal(m_pExternal.get());
    AfxEnableControlContainer(&ControlSiteManager());
    // A failure shows later, as images that cannot be loaded.
    platform::StartImageLayer(&m_gdiplusToken);
    // The browser keeps its site data in the program's data directory (both follow the
    // program's name) and would make it readable by all; it is made private first.
    static_cast<void>(platform::MakePrivateDirectory(launch::DataDir()));

    {
        // The portal page starts loading, and WebKit's processes with it, before the
        // windows are made; the browser dialog's browser adopts the view.
        CViewAhead portal(CLoginActiveDlg::PortalUrl());
        ControlSiteManager().SetViewAhead(&portal);
        CLoginDlg dlg;
        // Both login roads launch through it: the argument text lives here, the download's
        // window opens over the main window.
        LaunchFlow flow(m_launchArgs, [&dlg](launch::LauncherDownloadJob& job) {
            return OpenDownloadProgress(job, dlg);
        });
        dlg.m_pLaunchFlow = &flow;
        platform::SetMainWindow(&dlg);
        const int result = dlg.DoModal();
        // A launch the modal run left behind (the window closed during a download) ends
        // before the windows go.
        flow.Cancel();
        // -1 also ends a run that a quit request ended; the box then closes at once,
        // so it is seen only when the main window could not be created.
        if (result == -1)
            platform::MessageBoxW(nullptr, kStartFailureText, kStartFailureCaption, MB_OK);

        dlg.m_pActiveDlg.reset();
        ControlSiteManager().SetViewAhead(nullptr);
        // Whatever its count: the pages that held it are gone with the browser.
        ControlSiteManager().SetExternal(nullptr);
        m_pExternal.reset();
        platform::SetMainWindow(nullptr);
    }
    return false;
}
