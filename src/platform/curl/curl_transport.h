#pragma once
// HTTP on the desktop: libcurl's multi interface on one worker thread. Requests run side by
// side; results wait in a queue until the main thread takes them. Thread-safe.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/http_transport.h"

namespace bs {

class CurlTransport : public HttpTransport {
public:
    /// Starts the worker. Throws std::runtime_error when libcurl cannot be set up.
    CurlTransport();
    /// Stops the worker; requests still running are abandoned, so this returns within about
    /// a tenth of a second.
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    uint64_t Send(HttpJob job) override;
    std::vector<std::pair<uint64_t, HttpResult>> TakeFinished() override;
    size_t pending() const override;

private:
    struct Transfer;
    void Run();
    void Finish(uint64_t id, HttpResult result);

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
