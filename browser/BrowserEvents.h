#pragma once
// The events a hosted browser reports to its host: navigation and document events of
// the page and its frames, and clicks on connected links.

#include <cstdint>
#include <string>
#include <string_view>

// Events of the browser, for the top-level page and every frame alike.
class DWebBrowserEvents2 {
public:
    // A navigation is about to start; the host cannot change it here.
    virtual void OnBeforeNavigate2(std::u16string_view url) = 0;
    // A navigation has committed: the address now shows.
    virtual void OnNavigateComplete2(std::u16string_view url) = 0;
    // A document has finished loading.
    virtual void OnDocumentComplete(std::u16string_view url) = 0;

protected:
    ~DWebBrowserEvents2() = default;
};

// The click on a connected link: which connection, and the link's address.
struct ElementEvent {
    std::uint32_t cookie = 0;
    std::u16string href;
};

// Events of connected link elements.
class HTMLElementEvents2 {
public:
    virtual void OnElementClick(const ElementEvent& event) = 0;

protected:
    ~HTMLElementEvents2() = default;
};

// Where a browser's events go; neither is owned, and events are dropped while one is null.
struct BrowserEventSinks {
    DWebBrowserEvents2* browser = nullptr;
    HTMLElementEvents2* element = nullptr;
};
