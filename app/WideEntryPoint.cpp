// The Windows entry point of the GUI subsystem (-municode -mwindows). The program takes no
// arguments: none is read.
#include "app/RunLauncher.h"

int wmain(int, wchar_t**) {
    char* argv[] = {nullptr};
    return RunLauncher(0, argv);
}
