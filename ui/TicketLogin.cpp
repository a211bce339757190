#include "ui/TicketLogin.h"

#include <iostream>

#include "launch/FileLocations.h"
#include "launch/LoginTicket.h"
#include "platform/TextLog.h"
#include "ui/LoginGuard.h"

void RunTicketLogin(LaunchFlow& flow, const std::u16string& json,
                    const std::function<void()>& disconnectElementSinks,
                    const std::u16string& programDir) {
    const LoginGuard guard("AppLogin");
    if (!guard) return;
    // The log stays open until the launch is over, as the text's one record of it.
    platform::TextLog log(launch::LogFilePath(kTicketLogName));
    launch::TicketLogin login = launch::ReadTicketLogin(json);
    for (const std::string& line : login.logLines) log.WriteLine(line);

    using launch::TicketOutcome;
    if (login.outcome == TicketOutcome::NotJson) return;  // ignored, as the portal contract has it
    if (login.outcome != TicketOutcome::Usable) {
        std::cerr << "AppLogin: ticket not used: " << login.problem << "\n";
        if (login.outcome == TicketOutcome::Refused) ShowNotice(launch::IncompleteLogin());
        return;
    }
    flow.SetLaunchArgs(std::move(login.argumentText));
    flow.StartGameLauncher(programDir, {});
    // The page's call returns only after the launch attempt.
    flow.Wait();
    if (disconnectElementSinks) disconnectElementSinks();
}
