#pragma once
// How the host's HTTP requests travel: libcurl on a worker thread on the desktop (curl/), the
// page's fetch() in the browser (web/). Requests leave at once; results wait until the host's
// step takes them, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bs {

/// One request as the transport sends it.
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
    /// The answer's body, cut at HttpTransport::kMaxBodyBytes.
    std::string body;
    /// The transport's error text when not answered.
    std::string error;
};

/// Sends requests: only http and https URLs, TLS certificates and host names verified,
/// redirects not followed. Destroying it abandons requests still running; their results never
/// arrive.
class HttpTransport {
public:
    /// Bytes of an answer kept; the transport stops reading there (and the request still
    /// counts as answered, with its status and the bytes kept).
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    virtual ~HttpTransport() = default;
    /// Sends a request and returns its id at once (ids start at 1).
    virtual uint64_t Send(HttpJob job) = 0;
    /// Results finished since the last call, in the order they finished.
    virtual std::vector<std::pair<uint64_t, HttpResult>> TakeFinished() = 0;
    /// Requests sent and not yet taken back through TakeFinished.
    virtual size_t pending() const = 0;
};

/// Makes the transport when the first request is sent (a worker thread costs nothing until then).
using HttpTransportFactory = std::function<std::unique_ptr<HttpTransport>()>;

}  // namespace bs
