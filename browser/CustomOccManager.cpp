#include "browser/CustomOccManager.h"

namespace {
CCustomOccManager* g_occManager = nullptr;
}

CCustomOccManager::~CCustomOccManager() {
    if (g_occManager == this) g_occManager = nullptr;
}

void AfxEnableControlContainer(CCustomOccManager* manager) {
    g_occManager = manager;
}

CCustomOccManager* AfxGetControlContainer() {
    return g_occManager;
}
