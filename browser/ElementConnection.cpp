#include "browser/ElementConnection.h"

#include <set>

std::vector<PlannedConnection> PlanConnections(const ConnectionTable& table,
                                               const std::vector<std::u16string>& hrefs,
                                               std::uint32_t* nextCookie) {
    std::vector<PlannedConnection> planned;
    std::set<std::u16string_view> seen;
    for (std::uint32_t i = 0; i < hrefs.size(); ++i) {
        const std::u16string& href = hrefs[i];
        if (table.contains(href) || !seen.insert(href).second) continue;
        planned.push_back({i, (*nextCookie)++, href});
    }
    return planned;
}

void RecordConnections(ConnectionTable& table, const std::string& document,
                       const std::vector<PlannedConnection>& planned,
                       const std::vector<bool>& made) {
    for (std::size_t i = 0; i < planned.size() && i < made.size(); ++i) {
        if (!made[i]) continue;
        const PlannedConnection& p = planned[i];
        ElementConnection record;
        record.pSource = {document, p.index};
        record.dwCookie = p.cookie;
        record.strHref = p.href;
        table.emplace(p.href, std::move(record));
    }
}

bool IsLinkWalkSkipped(std::u16string_view address) {
    return address.find(u"about:blank") != std::u16string_view::npos;
}
