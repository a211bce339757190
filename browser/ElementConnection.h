#pragma once
// Link click connections: one record per link address, kept by the browser dialog.
// The page script lists a document's links; the table decides which of them to connect.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A link element as the page script numbered it: which document, which link in it.
struct LinkElement {
    std::string document;  // the document's token, fresh for every loaded document
    std::uint32_t index = 0;
};

// The event interface that a link connection listens to (the page script attaches a
// click listener for it).
inline constexpr std::string_view DIID_HTMLElementEvents2 = "HTMLElementEvents2";

struct ElementConnection {
    LinkElement pSource;
    std::string_view iid = DIID_HTMLElementEvents2;
    std::uint32_t dwCookie = 0;
    std::u16string strHref;
};

// Keyed by link address; std::u16string compares by UTF-16 code unit, so letter case
// counts and equal means identical.
using ConnectionTable = std::map<std::u16string, ElementConnection>;

// A connection about to be made: the link's position in the listed document, its
// address and the cookie it will carry.
struct PlannedConnection {
    std::uint32_t index = 0;
    std::uint32_t cookie = 0;
    std::u16string href;
};

// Which links of a document (hrefs in document order, a missing href as "") to connect:
// every address not yet in the table, its first link only. Cookies are taken from
// *nextCookie, which is advanced.
std::vector<PlannedConnection> PlanConnections(const ConnectionTable& table,
                                               const std::vector<std::u16string>& hrefs,
                                               std::uint32_t* nextCookie);

// Stores the planned connections that were made (made[i] for planned[i]); the others
// are left out, so a later document tries those addresses again.
void RecordConnections(ConnectionTable& table, const std::string& document,
                       const std::vector<PlannedConnection>& planned,
                       const std::vector<bool>& made);

// A completed document whose address contains "about:blank" gets no links connected.
bool IsLinkWalkSkipped(std::u16string_view address);
