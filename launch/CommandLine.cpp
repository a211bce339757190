/*
 * Splits the login's argument text into parts and builds from them the launcher's argument word,
 * its argv and the line for the log. The functions share no state; the parts vector passes from
 * one to the next. MaskSecrets works on parts, so a masked line comes from masking first and
 * composing afterwards.
 */
#include "launch/CommandLine.h"

namespace {

constexpr std::string_view kIdMarker = " ,id^";
constexpr std::string_view kAuthKeyMarker = ",auth_key^";
constexpr std::string_view kParentMarker = ",parent^";
constexpr std::string_view kMask = "***";

}  // namespace

void SplitString(const std::string& text, const std::string& delim,
                 std::vector<std::string>& parts) {
    if (text.empty()) return;
    size_t start = text.find_first_not_of(delim);
    if (start == std::string::npos) return;
    // An empty delimiter cannot separate anything: the rest is one part.
    for (;;) {
        const size_t next = delim.empty() ? std::string::npos : text.find(delim, start);
        const std::string part =
            text.substr(start, next == std::string::npos ? next : next - start);
        // Dropped empty parts shift the later ones: "7,,k" gives "7" and "k", so k takes the
        // second place.
        if (!part.empty()) parts.push_back(part);
        if (next == std::string::npos) return;
        start = next + delim.size();
    }
}

namespace launch {

std::vector<std::string> LaunchParts(std::string_view argText) {
    std::vector<std::string> parts;
    SplitString(std::string(argText), ",", parts);
    return parts;
}

bool HasLaunchParts(const std::vector<std::string>& parts) {
    return parts.size() >= 2;
}

std::string ComposeArgumentWord(const std::vector<std::string>& parts) {
    // A missing part reads as empty, so short input gives a word with empty values instead of an
    // access past the end.
    auto part = [&](size_t i) { return i < parts.size() ? std::string_view(parts[i]) : ""; };
    // The marker's leading space is cut off: parts "7" and "k" give ",id^7,auth_key^k".
    std::string word(kIdMarker.substr(1));
    word += part(0);
    word += kAuthKeyMarker;
    word += part(1);
    if (parts.size() > 2) {
        word += kParentMarker;
        word += part(2);
    }
    return word;
}

std::string ComposeCommandLine(std::string_view launcherPath,
                               const std::vector<std::string>& parts) {
    std::string line = "\"";
    line += launcherPath;
    line += "\" ";
    line += ComposeArgumentWord(parts);
    return line;
}

std::string ComposeRunnerCommandLine(std::string_view runner, std::string_view launcherPath,
                                     const std::vector<std::string>& parts) {
    std::string line = "\"";
    line += runner;
    line += "\" ";
    line += ComposeCommandLine(launcherPath, parts);
    return line;
}

std::vector<std::string> ComposeRunnerLaunchArgv(std::string_view runner,
                                                 std::string_view launcherPath,
                                                 const std::vector<std::string>& parts) {
    // Each element is one whole argument, so the path needs no quotes here, unlike in the text
    // line.
    return {std::string(runner), std::string(launcherPath), ComposeArgumentWord(parts)};
}

std::vector<std::string> ComposeLaunchArgv(std::string_view launcherPath,
                                           const std::vector<std::string>& parts) {
    return {std::string(launcherPath), ComposeArgumentWord(parts)};
}

std::string MaskCodeValues(std::string_view text) {
    constexpr std::string_view kName = "code=";
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t at = text.find(kName, pos);
        // Skips a match inside a longer name: in "?barcode=1&code=2" only the 2 is masked.
        while (at != std::string_view::npos && at > 0 &&
               std::string_view("?&;#").find(text[at - 1]) == std::string_view::npos)
            at = text.find(kName, at + 1);
        if (at == std::string_view::npos) break;
        const size_t value = at + kName.size();
        // Without a closing separator the search gives npos, and the minimum makes the value run
        // to the end of the text.
        const size_t end = std::min(text.find_first_of("&;#", value), text.size());
        out += text.substr(pos, value - pos);
        if (end > value) out += kMask;
        // Goes on at the separator itself, so a code= right after it is still recognised.
        pos = end;
    }
    out += text.substr(pos);
    return out;
}

// Parts "u?code=5" and "k" become "u?code=***" and "***". The vector is taken by value, so the
// caller's parts keep their real values for the launch.
std::vector<std::string> MaskSecrets(std::vector<std::string> parts) {
    if (!parts.empty()) parts[0] = MaskCodeValues(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) parts[i] = std::string(kMask);
    return parts;
}

}  // namespace launch
