#pragma once
// HTTP in the browser: the page's fetch() in place of libcurl. A request leaves at once and its
// answer comes back through brickshot_http_done from the browser's event loop, between frames;
// the host's step takes it as on the desktop. The browser checks certificates itself; the whole
// exchange is bounded by the total time-out.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/http_transport.h"

namespace bs {

class FetchTransport : public HttpTransport {
public:
    FetchTransport();
    /// Answers still on their way are dropped when they arrive.
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    uint64_t Send(HttpJob job) override;
    std::vector<std::pair<uint64_t, HttpResult>> TakeFinished() override;
    size_t pending() const override { return pending_; }

    /// The page's answer to request `id` (called from brickshot_http_done).
    void Deliver(uint64_t id, HttpResult result) { finished_.emplace_back(id, std::move(result)); }

private:
    std::vector<std::pair<uint64_t, HttpResult>> finished_;
    uint64_t nextId_ = 1;
    size_t pending_ = 0;
};

}  // namespace bs
