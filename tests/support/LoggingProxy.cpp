/*
 * Accepts loopback connections on one thread and gives each its own relay thread. A relay reads
 * until it has a full request line, connects upstream, passes on what it read, notes the line and
 * then copies bytes both ways. The threads share the line and relay lists under one mutex, and a
 * stop flag that they check between short polls.
 */
#include "support/LoggingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

// Upper bound on how long an idle thread takes to notice m_stopping.
constexpr int kPollMs = 100;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed peer
// into an error return; otherwise SIGPIPE could end the test process.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoggingProxy::LoggingProxy(std::uint16_t upstreamPort) : m_upstreamPort(upstreamPort) {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname then writes the chosen port back into a.
    sockaddr_in a = Loopback(0);
    socklen_t size = sizeof a;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        if (m_listener >= 0) close(m_listener);
        throw std::runtime_error("the logging proxy cannot listen");
    }
    m_port = ntohs(a.sin_port);
    m_acceptor = std::thread(&LoggingProxy::Accept, this);
}

LoggingProxy::~LoggingProxy() {
    m_stopping = true;
    // The acceptor must end before its listener is closed, or it could poll a closed descriptor.
    // After this join m_relays no longer changes, so it is walked without the mutex; holding it
    // while joining would block a relay that is waiting in Note.
    m_acceptor.join();
    close(m_listener);
    // No relay starts any more; each notices the stop within a poll.
    for (std::thread& relay : m_relays) relay.join();
}

std::string LoggingProxy::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> LoggingProxy::RequestLines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

void LoggingProxy::Note(std::string line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
}

void LoggingProxy::Accept() {
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // The relay is started with the lock held; if it reaches Note at once, it waits there
        // until the list is updated.
        std::lock_guard lock(m_mutex);
        m_relays.emplace_back(&LoggingProxy::Relay, this, client);
    }
}

void LoggingProxy::Relay(int client) {
    // The request head first, for its line; then both ways until either side closes.
    std::string head;
    char buffer[64 * 1024];
    // The line may arrive in pieces, so the search runs again over all that has been read. Bytes
    // after it stay in head and are forwarded too.
    while (head.find("\r\n") == std::string::npos && !m_stopping) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    const size_t eol = head.find("\r\n");
    const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in to = Loopback(m_upstreamPort);
    if (eol != std::string::npos && upstream >= 0 &&
        connect(upstream, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        SendAll(upstream, head.data(), head.size())) {
        Note(head.substr(0, eol));
        pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        bool open = true;
        while (open && !m_stopping) {
            if (poll(ends, 2, kPollMs) <= 0) continue;
            for (int i = 0; i < 2 && open; ++i) {
                // Hangups and errors show up in revents as well; the recv below then returns 0 or
                // less and ends the relay.
                if (ends[i].revents == 0) continue;
                const ssize_t n = recv(ends[i].fd, buffer, sizeof buffer, 0);
                // ends[1 - i] is the opposite side: client data (0) goes to upstream (1) and the
                // other way round. End of input on one side closes both directions.
                open = n > 0 && SendAll(ends[1 - i].fd, buffer, static_cast<size_t>(n));
            }
        }
    }
    if (upstream >= 0) close(upstream);
    close(client);
}

}  // namespace testsupport
