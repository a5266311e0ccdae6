#pragma once
// Servers on 127.0.0.1 that a test starts and stops itself: an HTTP server with fixed answers,
// one that takes connections and never answers, one that closes each connection at once, and
// a port where nothing listens.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bs::test {

/// What the HTTP server received.
struct ReceivedRequest {
    std::string method, path, contentType, body;
};

/// An HTTP server on a free loopback port: "/ok" answers 200 "fine", "/error" answers 500,
/// "/huge" answers 200 with kHugeAnswerBytes of "x" for as long as the client reads. Also
/// answers "/api/v2/conversion" with 200.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<ReceivedRequest> received() const;
    /// Bytes of "/huge" answers the client took before it stopped reading.
    size_t hugeBytesSent() const;

    static constexpr size_t kHugeAnswerBytes = size_t{1} << 30;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

/// A listening socket that never accepts: connections complete, no byte ever comes back.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Accepts every connection and closes it at once, before reading anything.
class ClosingServer {
public:
    ClosingServer();
    ~ClosingServer();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// A loopback port that was free a moment ago and has nothing listening on it.
int UnusedPort();

}  // namespace bs::test
