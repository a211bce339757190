#pragma once
// WebKit's web processes in bubblewrap's sandbox: no network of their own, no view of
// the player's files beyond what WebKit binds in. WebKit leaves it off unless asked,
// and aborts the whole program when it is on and bubblewrap cannot start, so it is
// asked for only after bubblewrap has shown that it can make such a sandbox here.

// Turns the sandbox on for the default web context, or says on standard error why it
// stays off. Called before any web process has started.
void EnableWebSandbox();
