#pragma once
// The game launcher's command line, built from the login's argument text: pure text
// work, so that what is logged and what is started can be checked without a process.
//
// The argument text is split at commas into its non-empty parts; the launcher gets one
// argument word ",id^<part 1>,auth_key^<part 2>[,parent^<part 3>]" (later parts are
// dropped). The command line for the log is the quoted launcher path, a space and that
// word.

#include <string>
#include <string_view>
#include <vector>

// Appends the non-empty parts of text, separated by delim, to parts.
void SplitString(const std::string& text, const std::string& delim,
                 std::vector<std::string>& parts);

namespace launch {

// The argument text's parts at ",".
std::vector<std::string> LaunchParts(std::string_view argText);

// A launch needs an id and an auth_key part.
bool HasLaunchParts(const std::vector<std::string>& parts);

// The one argument word the launcher receives. Needs HasLaunchParts(parts).
std::string ComposeArgumentWord(const std::vector<std::string>& parts);

// The command line as the log shows it: "\"<launcher path>\" <argument word>".
std::string ComposeCommandLine(std::string_view launcherPath,
                               const std::vector<std::string>& parts);

// What the start call gets: argv[0] is the launcher path, argv[1] the argument word.
std::vector<std::string> ComposeLaunchArgv(std::string_view launcherPath,
                                           const std::vector<std::string>& parts);

// The same through a runner (a compatibility layer such as Wine) that gets the launcher
// path and the argument word: "\"<runner>\" \"<launcher path>\" <argument word>".
std::string ComposeRunnerCommandLine(std::string_view runner, std::string_view launcherPath,
                                     const std::vector<std::string>& parts);
std::vector<std::string> ComposeRunnerLaunchArgv(std::string_view runner,
                                                 std::string_view launcherPath,
                                                 const std::vector<std::string>& parts);

// The parts with their secrets replaced by "***": every part after the id part, whatever
// it holds, and the value of every code= query parameter in the id part (the
// code-callback address carries one).
std::vector<std::string> MaskSecrets(std::vector<std::string> parts);

// text with the value of every code= parameter (after '?', '&', ';' or '#') masked.
std::string MaskCodeValues(std::string_view text);

}  // namespace launch
