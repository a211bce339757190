// The link connection table over sequences of documents: which address is connected,
// by which link of which document, and what a failed connection leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "browser/CodeCallback.h"
#include "browser/ElementConnection.h"
#include "platform/Utf8.h"

namespace {

// One page of a walk. The page's position in the case's list is its document number, and a link's
// position in hrefs is its index.
struct Document {
    std::u16string address;
    std::vector<std::u16string> hrefs;  // in document order
    // Looked up with the index of a planned link, so an entry for a duplicate or already connected
    // link has no effect.
    std::set<std::uint32_t> failing;    // link indices whose connection fails
};

struct Case {
    const char* name;
    std::vector<Document> documents;
    // address -> {document number, link index} of the link that holds the connection
    std::map<std::u16string, std::pair<int, std::uint32_t>> expected;
};

// Runs the documents as OnDocumentComplete would, one after the other.
ConnectionTable Walk(const std::vector<Document>& documents) {
    ConnectionTable table;
    // The counter is shared by the whole walk and not restarted for a page, because the test
    // expects cookies to be unique across the final table.
    std::uint32_t nextCookie = 1;
    for (std::size_t d = 0; d < documents.size(); ++d) {
        // A skipped page still uses up its number d, so the pages after it keep the numbers that
        // the expected tables refer to.
        if (IsLinkWalkSkipped(documents[d].address)) continue;
        const auto planned = PlanConnections(table, documents[d].hrefs, &nextCookie);
        // Runs parallel to planned, not to hrefs. With links a/1, a/2, a/1 the plan holds indices
        // 0 and 1, so made gets two entries; with failing = {0} they are false, true.
        std::vector<bool> made;
        for (const auto& p : planned) made.push_back(!documents[d].failing.contains(p.index));
        // The document number travels as text in the record's source, and the test turns it back
        // into an int to compare it.
        RecordConnections(table, std::to_string(d), planned, made);
    }
    return table;
}

const std::u16string kPortal = u"http://portal/url/weiduan.php?gn=vkr";

// Expected pairs are {document, link}. In the second-page case, document 1 lists a/2 at index 0,
// which document 0 already holds, and a/3 at index 1, so a/3 is expected as {1, 1} while a/2 stays
// {0, 1}.
const Case kCases[] = {
    {"one connection per address, the first link wins",
     {{kPortal, {u"http://a/1", u"http://a/2", u"http://a/1"}}},
     {{u"http://a/1", {0, 0}}, {u"http://a/2", {0, 1}}}},
    {"links without an address share the empty key",
     {{kPortal, {u"", u"http://a/1", u""}}},
     {{u"", {0, 0}}, {u"http://a/1", {0, 1}}}},
    {"addresses differing in case are different keys",
     {{kPortal, {u"http://a/X", u"http://a/x", u"HTTP://a/x"}}},
     {{u"http://a/X", {0, 0}}, {u"http://a/x", {0, 1}}, {u"HTTP://a/x", {0, 2}}}},
    {"about:blank anywhere in the address connects nothing",
     {{u"about:blank", {u"http://a/1"}}, {u"http://x/?next=about:blank", {u"http://a/2"}}},
     {}},
    {"a second page adds only new addresses and earlier records stay",
     {{kPortal, {u"http://a/1", u"http://a/2"}}, {kPortal, {u"http://a/2", u"http://a/3"}}},
     {{u"http://a/1", {0, 0}}, {u"http://a/2", {0, 1}}, {u"http://a/3", {1, 1}}}},
    {"a failed connection is left out and a later document tries it again",
     {{kPortal, {u"http://a/1", u"http://a/2"}, {0}}, {kPortal, {u"http://a/9", u"http://a/1"}}},
     {{u"http://a/1", {1, 1}}, {u"http://a/2", {0, 1}}, {u"http://a/9", {1, 0}}}},
    {"a failed first link does not hand the address to its duplicate in that walk",
     {{kPortal, {u"http://a/1", u"http://a/1"}, {0}}},
     {}},
    {"a document without links connects nothing", {{kPortal, {}}}, {}},
};

TEST(ElementConnectionTest, TableAfterDocuments) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ConnectionTable table = Walk(c.documents);
        // The table is reduced to the part the cases state; key, interface id and cookie are
        // checked on the way.
        std::map<std::u16string, std::pair<int, std::uint32_t>> actual;
        std::set<std::uint32_t> cookies;
        for (const auto& [key, record] : table) {
            EXPECT_EQ(record.strHref, key);
            EXPECT_EQ(record.iid, DIID_HTMLElementEvents2);
            // insert reports false in second when the cookie was already in the set, which is how
            // a repeated one shows.
            EXPECT_TRUE(cookies.insert(record.dwCookie).second) << "cookie reused";
            actual[key] = {std::stoi(record.pSource.document), record.pSource.index};
        }
        // Comparing whole maps catches a surplus connection as well as a missing one, which
        // matters for the cases that expect an empty table.
        EXPECT_EQ(actual, c.expected);
    }
}

// The rows fix the limits of the match: a longer path before it and an empty code are accepted, a
// difference in case is not, and an added needCode parameter turns a matching address down.
TEST(ElementConnectionTest, CodeCallbackAddresses) {
    struct {
        const char16_t* address;
        bool callback;
    } cases[] = {
        {u"http://portal/plumo/codeCallback.htm?code=a,b,c", true},
        {u"http://portal/x/plumo/codeCallback.htm?code=", true},
        {u"http://portal/plumo/codeCallback.htm?code=a&needCode=1", false},
        {u"http://portal/plumo/codecallback.htm?code=a", false},
        {u"http://portal/Plumo/codeCallback.htm?code=a", false},
        {u"http://portal/plumo/codeCallback.htm?Code=a", false},
        {u"http://portal/plumo/codeCallback.htm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCodeCallback(c.address), c.callback) << platform::ToUtf8(c.address);
}

}  // namespace
