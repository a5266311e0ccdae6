#pragma once
// HTTP for the desktop host: libcurl's multi interface on one worker thread. Requests leave at
// once and run side by side; results wait in a queue until the main thread takes them.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bs {

/// One request as the worker sends it.
struct HttpJob {
    std::string url;
    std::string method = "GET";
    std::string body;
    /// "Name: value" lines.
    std::vector<std::string> headers;
    /// Bounds, milliseconds: reaching the server, and the whole exchange.
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
};

/// How a request ended.
struct HttpResult {
    /// True when a complete answer arrived (any status).
    bool answered = false;
    /// HTTP status, 0 without an answer.
    int status = 0;
    /// The answer's body, cut at kMaxBodyBytes.
    std::string body;
    /// The transport's error text when not answered.
    std::string error;
};

/// Sends requests on its worker thread. Only http and https URLs are followed, TLS
/// certificates and host names are verified, redirects are not followed. Thread-safe.
class HttpClient {
public:
    /// Bytes of an answer kept; the rest is read and dropped.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    /// Starts the worker. Throws std::runtime_error when libcurl cannot be set up.
    HttpClient();
    /// Stops the worker; requests still running are abandoned, so this returns within about
    /// a tenth of a second.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a request for the worker and returns its id at once (ids start at 1).
    uint64_t Send(HttpJob job);
    /// Results finished since the last call, in the order they finished.
    std::vector<std::pair<uint64_t, HttpResult>> TakeFinished();
    /// Requests sent and not yet taken back through TakeFinished.
    size_t pending() const;
    /// Hands in how request `id` ended, for TakeFinished (the worker does; a transport that
    /// finishes on the main thread, as the browser's fetch, calls it itself).
    void Deliver(uint64_t id, HttpResult result);

private:
    struct Transfer;
    void Run();

    mutable std::mutex mutex_;
    std::deque<std::pair<uint64_t, HttpJob>> queued_;
    std::vector<std::pair<uint64_t, HttpResult>> finished_;
    uint64_t nextId_ = 1;
    size_t pending_ = 0;
    std::atomic<bool> stop_{false};
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::thread worker_;
};

}  // namespace bs
