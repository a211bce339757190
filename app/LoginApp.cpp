#include "app/LoginApp.h"

CLoginApp theApp;

bool CLoginApp::InitInstance() { return false; }
