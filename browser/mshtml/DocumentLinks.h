#pragma once
// What the control's host offers the top-level document's script world: its links,
// listed, connected for clicks and disconnected, in plain terms that both the COM side
// and the program's HtmlDocument can name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HtmlDocument;

namespace mshtml {

class DocumentLinks {
public:
    struct Listed {
        std::string document;  // the token of the top-level document they were listed in
        std::vector<std::u16string> hrefs;
    };
    struct Planned {
        std::uint32_t index = 0;
        std::uint32_t cookie = 0;
        std::u16string href;
    };

    virtual std::optional<Listed> List() = 0;
    // One flag per planned link; all false when document is no longer the top's.
    virtual std::vector<bool> Connect(const std::string& document,
                                      const std::vector<Planned>& plan) = 0;
    virtual void Disconnect(const std::vector<std::uint32_t>& cookies) = 0;

protected:
    ~DocumentLinks() = default;
};

// The document over the host's links; once they are gone, its calls never call back.
HtmlDocument DocumentOver(std::weak_ptr<DocumentLinks> links);

}  // namespace mshtml
