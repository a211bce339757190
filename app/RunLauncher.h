#pragma once
// The whole run of the program, called by the system's entry point; returns the process's
// exit code.

int RunLauncher(int argc, char** argv);
