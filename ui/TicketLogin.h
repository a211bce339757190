#pragma once
// The ticket road of a login, as AppLogin's handler runs it.

#include <functional>
#include <string>

#include "ui/LaunchFlow.h"

// Logs the received text (line 1), reads it (launch::ReadTicketLogin), and for a usable
// ticket logs the ticket text (line 2), stores the argument text, starts the launcher
// from programDir through flow, waits for the attempt and then calls
// disconnectElementSinks. Text that is not JSON stops after line 1, silently; a ticket
// that cannot be used stops there too, with a diagnostic on standard error, so the portal
// stays usable; a refused one also tells the player the login is incomplete. The log stays
// open until the launch is over.
void RunTicketLogin(LaunchFlow& flow, const std::u16string& json,
                    const std::function<void()>& disconnectElementSinks,
                    const std::u16string& programDir);
