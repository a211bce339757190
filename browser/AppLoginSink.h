#pragma once
// Where the scripting object hands the page's login ticket: the browser dialog, a layer
// above, implements this and is set as the object's owner.

#include <string>

class AppLoginSink {
public:
    // The page's ticket from window.external.AppLogin; returns when it has been handled.
    virtual void OnAppLogin(std::u16string json) = 0;

protected:
    AppLoginSink() = default;
    ~AppLoginSink() = default;
    AppLoginSink(const AppLoginSink&) = default;
    AppLoginSink& operator=(const AppLoginSink&) = default;
};
