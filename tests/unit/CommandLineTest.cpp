/*
 * Table tests for the text handed to the game launcher. An argument text is split at commas into
 * parts, the parts are checked for an id and a key, and then they are joined into one argument
 * word that follows the launcher path, with or without a runner in front. Masking works on the
 * same parts before they are joined, so a masked word keeps the shape of the real one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "launch/CommandLine.h"
#include "support/CaseName.h"

namespace {

using Parts = std::vector<std::string>;

// The first initialiser of each row fills the base, which carries the case's name; the members
// below follow in order.
struct SplitCase : testsupport::NamedCase {
    const char* text;
    const char* delim;
    Parts expected;
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, YieldsNonEmptyParts) {
    const SplitCase& c = GetParam();
    Parts parts;
    SplitString(c.text, c.delim, parts);
    EXPECT_EQ(parts, c.expected);
}

// In the two character row the leading ':' is dropped first, leaving "a::b:::c". Splitting at "::"
// then gives "a", "b" and ":c". The skip is not repeated for later parts, or the last one would be
// "c".
INSTANTIATE_TEST_SUITE_P(
    Table, Split,
    testing::Values(SplitCase{"three parts", "a,b,c", ",", {"a", "b", "c"}},
                    SplitCase{"empty part inside", "a,,b", ",", {"a", "b"}},
                    SplitCase{"leading delimiter", ",a", ",", {"a"}},
                    SplitCase{"trailing delimiter", "a,b,", ",", {"a", "b"}},
                    SplitCase{"only a delimiter", ",", ",", {}},
                    SplitCase{"empty text", "", ",", {}},
                    SplitCase{"only delimiters", ",,,", ",", {}},
                    SplitCase{"no delimiter", "abc", ",", {"abc"}},
                    SplitCase{"spaces kept", " a , b ", ",", {" a ", " b "}},
                    // The leading skip is by the delimiter's characters,
                    // the split by the whole delimiter.
                    SplitCase{"two character delimiter", ":a::b:::c", "::", {"a", "b", ":c"}},
                    SplitCase{"empty delimiter", "a,b", "", {"a,b"}}),
    testsupport::CaseName{});

// The output vector is not cleared, so a caller that reuses one keeps the earlier parts.
TEST(Split, AppendsToWhatIsThere) {
    Parts parts{"x"};
    SplitString("a,b", ",", parts);
    EXPECT_EQ(parts, (Parts{"x", "a", "b"}));
}

// The space in the directory name shows whether the path is quoted in a command line and left
// whole in an argument vector.
constexpr const char* kLauncher = "/opt/My Game/sorvan_vkr_launch.exe";

struct LineCase : testsupport::NamedCase {
    const char* argText;
    const char* word;
};

class CommandLine : public testing::TestWithParam<LineCase> {};

// Runs one text through all four composers, which must agree on the argument word. Command lines
// put quotes around the paths but not around the word, even when it holds a space; the argument
// vectors hold no added quotes at all.
TEST_P(CommandLine, ComposesOneArgumentWord) {
    const LineCase& c = GetParam();
    const Parts parts = launch::LaunchParts(c.argText);
    // Stops the case here if the parts are too few, since the composers below need at least an id
    // and a key.
    ASSERT_TRUE(launch::HasLaunchParts(parts));
    EXPECT_EQ(launch::ComposeCommandLine(kLauncher, parts),
              std::string("\"/opt/My Game/sorvan_vkr_launch.exe\" ") + c.word);
    // The start gets the path whole, spaces and all, and exactly one argument.
    EXPECT_EQ(launch::ComposeLaunchArgv(kLauncher, parts), (Parts{kLauncher, c.word}));
    // A runner gets the path and the same word as two arguments of its own.
    EXPECT_EQ(launch::ComposeRunnerCommandLine("/usr/bin/wine", kLauncher, parts),
              std::string("\"/usr/bin/wine\" \"/opt/My Game/sorvan_vkr_launch.exe\" ") + c.word);
    EXPECT_EQ(launch::ComposeRunnerLaunchArgv("/usr/bin/wine", kLauncher, parts),
              (Parts{"/usr/bin/wine", kLauncher, c.word}));
}

// Empty parts vanish before the rest get their roles, so ",,u42,,T,,P,," gives the same word as
// "u42,T,P". The first part left becomes the id, the second the key, the third the parent.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    testing::Values(
        LineCase{"ticket text", "u42,T&7&x&S", ",id^u42,auth_key^T&7&x&S"},
        LineCase{"with parent", "u42,T,P", ",id^u42,auth_key^T,parent^P"},
        LineCase{"parts past the third dropped", "u42,T,P,Q,R", ",id^u42,auth_key^T,parent^P"},
        LineCase{"empty parts skipped", ",,u42,,T,,P,,", ",id^u42,auth_key^T,parent^P"},
        LineCase{"leading comma", ",u42,T", ",id^u42,auth_key^T"},
        LineCase{"trailing comma", "u42,T,", ",id^u42,auth_key^T"},
        LineCase{"shell characters kept", "a b,c\"d;$(x)", ",id^a b,auth_key^c\"d;$(x)"}),
    testsupport::CaseName{});

// Two non-empty parts are the minimum. ",only," has one left after the split, and the callback
// address has no comma, so it is a single part.
TEST(CommandLine, NeedsIdAndAuthKeyParts) {
    for (const char* text :
         {"", ",", ",,", "no-comma", "http://h/plumo/codeCallback.htm?code=1", ",only,"})
        EXPECT_FALSE(launch::HasLaunchParts(launch::LaunchParts(text))) << text;
}

struct MaskCase : testsupport::NamedCase {
    const char* argText;
    const char* maskedWord;
};

class Masking : public testing::TestWithParam<MaskCase> {};

// Masks the parts first and composes afterwards, so the separators and field names stay readable.
TEST_P(Masking, HidesSecrets) {
    const MaskCase& c = GetParam();
    const Parts masked = launch::MaskSecrets(launch::LaunchParts(c.argText));
    EXPECT_EQ(launch::ComposeArgumentWord(masked), c.maskedWord);
}

// The key and the parent are replaced whole, whatever they hold. The id part keeps its text except
// for the value of each parameter named exactly "code", which runs up to the next '&', '#' or the
// end. An empty value stays empty and gets no stars.
INSTANTIATE_TEST_SUITE_P(
    Table, Masking,
    testing::Values(
        MaskCase{"ticket text", "u42,T&7&x&S", ",id^u42,auth_key^***"},
        MaskCase{"parent masked", "u42,T,P", ",id^u42,auth_key^***,parent^***"},
        MaskCase{"code callback", "http://h/plumo/codeCallback.htm?code=SECRET&state=1,K,P",
                 ",id^http://h/plumo/codeCallback.htm?code=***&state=1,auth_key^***,parent^***"},
        MaskCase{"code after another parameter", "http://h/cb?a=1&code=S,K",
                 ",id^http://h/cb?a=1&code=***,auth_key^***"},
        MaskCase{"every code and the fragment", "http://h/cb?code=A&code=B#code=C,K",
                 ",id^http://h/cb?code=***&code=***#code=***,auth_key^***"},
        MaskCase{"longer name not a code", "http://h/cb?xcode=notsecret,K",
                 ",id^http://h/cb?xcode=notsecret,auth_key^***"},
        MaskCase{"empty code", "http://h/cb?code=,K", ",id^http://h/cb?code=,auth_key^***"},
        MaskCase{"code in the parent", "u42,K,code=S", ",id^u42,auth_key^***,parent^***"}),
    testsupport::CaseName{});

}  // namespace
