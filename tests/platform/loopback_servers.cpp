#include "platform/loopback_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace bs::test {
namespace {

// A TCP socket bound to 127.0.0.1 on a free port; `listening` starts listening.
int BoundSocket(int& port, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
    if (listening && ::listen(fd, 64) != 0) throw std::runtime_error("listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> received;
    std::atomic<size_t> hugeBytesSent{0};
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
    auto record = [this](const httplib::Request& req) {
        std::lock_guard lock(impl_->mutex);
        impl_->received.push_back(ReceivedRequest{req.method, req.path, req.get_header_value("Content-Type"), req.body});
    };
    impl_->server.Post("/ok", [record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("fine", "text/plain");
    });
    impl_->server.Post("/api/v2/conversion", [record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content("{\"code\":0}", "application/json");
    });
    impl_->server.Post("/error", [record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    impl_->server.Post("/huge", [this, record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content_provider(kHugeAnswerBytes, "text/plain",
                                 [this](size_t, size_t length, httplib::DataSink& sink) {
                                     static const std::string chunk(64 * 1024, 'x');
                                     const size_t n = std::min(length, chunk.size());
                                     if (!sink.write(chunk.data(), n)) return false;
                                     impl_->hugeBytesSent += n;
                                     return true;
                                 });
    });
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    impl_->server.set_keep_alive_max_count(1);
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Bound and listening already: connections queue until the accept loop runs.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackHttpServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

size_t LoopbackHttpServer::hugeBytesSent() const { return impl_->hugeBytesSent; }

SilentServer::SilentServer() { fd_ = BoundSocket(port_, true); }
SilentServer::~SilentServer() { ::close(fd_); }

ClosingServer::ClosingServer() {
    fd_ = BoundSocket(port_, true);
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) ::close(c);
        }
    });
}

ClosingServer::~ClosingServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

int UnusedPort() {
    int port = 0;
    int fd = BoundSocket(port, false);
    ::close(fd);
    return port;
}

}  // namespace bs::test
