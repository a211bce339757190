#include "browser/CustomOccManager.h"

#include <new>

#include "browser/CustomControlSite.h"

namespace {
CCustomOccManager* g_occManager = nullptr;
}

CCustomOccManager::~CCustomOccManager() {
    if (g_occManager == this) g_occManager = nullptr;
}

CCustomControlSite* CCustomOccManager::CreateSite(platform::Window* container) {
    // The browser's widget takes it over (CCustomControlSite::CreateControl).
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    return new (std::nothrow) CCustomControlSite(container, this);
}

void AfxEnableControlContainer(CCustomOccManager* manager) {
    g_occManager = manager;
}

CCustomOccManager* AfxGetControlContainer() {
    return g_occManager;
}
