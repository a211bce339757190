#include "browser/HtmlDocument.h"

#include "browser/mshtml/DocumentLinks.h"
#include "platform/MessageLoop.h"

// The script world of the control's top-level document is the host's own reach into the
// document. Its answers are posted to the loop, so that every call returns before its
// answer comes, as with the other engine.
class HtmlDocument::ScriptWorld {
public:
    explicit ScriptWorld(std::weak_ptr<mshtml::DocumentLinks> links) : m_links(std::move(links)) {}
    std::weak_ptr<mshtml::DocumentLinks> m_links;
};

HtmlDocument::HtmlDocument(std::shared_ptr<const ScriptWorld> world) : m_world(std::move(world)) {}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::ListLinks(std::function<void(std::optional<Links>)> done) const {
    platform::Post([links = m_world->m_links, done = std::move(done)] {
        const auto host = links.lock();
        if (!host) return;
        std::optional<mshtml::DocumentLinks::Listed> listed = host->List();
        if (!listed) return done(std::nullopt);
        done(Links{std::move(listed->document), std::move(listed->hrefs)});
    });
}

void HtmlDocument::ConnectLinks(const std::string& document,
                                const std::vector<PlannedConnection>& plan,
                                std::function<void(std::vector<bool>)> done) const {
    std::vector<mshtml::DocumentLinks::Planned> planned;
    for (const PlannedConnection& p : plan) planned.push_back({p.index, p.cookie, p.href});
    platform::Post(
        [links = m_world->m_links, document, planned = std::move(planned), done = std::move(done)] {
            if (const auto host = links.lock()) done(host->Connect(document, planned));
        });
}

void HtmlDocument::DisconnectLinks(const std::vector<std::uint32_t>& cookies) const {
    platform::Post([links = m_world->m_links, cookies] {
        if (const auto host = links.lock()) host->Disconnect(cookies);
    });
}

namespace mshtml {

HtmlDocument DocumentOver(std::weak_ptr<DocumentLinks> links) {
    return HtmlDocument(std::make_shared<const HtmlDocument::ScriptWorld>(std::move(links)));
}

}  // namespace mshtml
