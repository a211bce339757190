#pragma once
// One launcher per user and display. The first start owns an X selection
// ("_VARNOSK_LAUNCHER_U<uid>_S<screen>") on a connection of its own; the selection goes with
// that connection, so a launcher that crashed never blocks the next start. A later start
// finds the owner, asks it with a client message to come forward and ends. This needs no
// session bus; where one exists, the first start also owns the application id
// com.varnosk.launcher there and comes forward on org.freedesktop.Application.Activate.
// The display decides which launcher is asked, so sessions on other displays that share a
// bus (test sessions beside a desktop) each keep their own launcher.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class SingleInstance {
public:
    // What the running launcher does when asked: come forward, given the time of the user
    // action that asked (X server time).
    using Activate = std::function<void(std::uint32_t time)>;

    // On the display GTK has opened.
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the display's first launcher: activate then runs on the GUI thread
    // whenever a later start asks, for as long as this object lives. False when another
    // launcher runs there; it has been asked to come forward and this start's launch
    // feedback is ended. Without a connection to the display there is nothing to share:
    // true.
    bool Claim(Activate activate);

private:
    class Claimant;  // the display's selection and the bus name
    std::unique_ptr<Claimant> m_claimant;
};

}  // namespace platform
