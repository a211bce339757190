#pragma once
// The top-level document of a hosted browser, as the link walk reaches it: calls into
// the host's script world of that document. Every call is asynchronous; a call whose
// browser is gone or not made yet never calls back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/ElementConnection.h"

class HtmlDocument {
public:
    // The engine's way into the document's script world.
    class ScriptWorld;
    explicit HtmlDocument(std::shared_ptr<const ScriptWorld> world);
    HtmlDocument(const HtmlDocument& other) = default;
    HtmlDocument& operator=(const HtmlDocument&) = delete;
    ~HtmlDocument();

    struct Links {
        std::string document;  // token of the document the links were listed in
        std::vector<std::u16string> hrefs;
    };
    // The document's links in document order, a link without address as "". Nothing
    // when the document has no host script (not an HTML page, or already gone).
    void ListLinks(std::function<void(std::optional<Links>)> done) const;
    // Attaches click listeners to the planned links of the listed document; done gets one
    // flag per planned link (all false when the document has changed meanwhile).
    void ConnectLinks(const std::string& document, const std::vector<PlannedConnection>& plan,
                      std::function<void(std::vector<bool>)> done) const;
    // Detaches the listeners of these connections; the result is not reported.
    void DisconnectLinks(const std::vector<std::uint32_t>& cookies) const;

private:
    std::shared_ptr<const ScriptWorld> m_world;
};
