#pragma once
// A small HTTP proxy for tests on 127.0.0.1: it notes the request line of each connection
// it is given ("GET http://cdn.example/path HTTP/1.1") and relays the connection, bytes
// unchanged, to one upstream server, whatever host the request names. So a test can use
// a host name that does not resolve and still be answered, which only a client that went
// through the proxy can be.
//
//     testsupport::LoggingProxy proxy(server.Port());
//     ... HTTP_PROXY=proxy.Url() ... proxy.RequestLines() ...

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoggingProxy {
public:
    // Listens on a free port of 127.0.0.1; throws std::runtime_error when it cannot.
    explicit LoggingProxy(std::uint16_t upstreamPort);
    // Stops listening and ends every relay.
    ~LoggingProxy();
    LoggingProxy(const LoggingProxy&) = delete;
    LoggingProxy& operator=(const LoggingProxy&) = delete;

    std::string Url() const;  // "http://127.0.0.1:<port>"
    std::vector<std::string> RequestLines() const;

private:
    void Accept();
    void Relay(int client);
    void Note(std::string line);

    std::uint16_t m_upstreamPort;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;  // guards m_lines and m_relays
    std::vector<std::string> m_lines;
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

}  // namespace testsupport
