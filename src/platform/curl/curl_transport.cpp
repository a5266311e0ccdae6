#include "platform/curl/curl_transport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace bs {

namespace {
// The answer as far as it is kept; `cut` when it went on past that and reading was stopped.
struct KeptBody {
    std::string text;
    bool cut = false;
};
}  // namespace

struct CurlTransport::Transfer {
    uint64_t id = 0;
    HttpJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    KeptBody body;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// Keeps the answer up to kMaxBodyBytes; past that it stops the transfer (a short count is a
// write error to libcurl), so a huge answer is never read to its end only to be dropped.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<KeptBody*>(user);
    const size_t n = size * count, room = HttpTransport::kMaxBodyBytes - body->text.size();
    body->text.append(data, std::min(n, room));
    if (n <= room) return n;
    body->cut = true;
    return 0;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK)
        throw std::runtime_error(std::string("libcurl cannot start: ") + curl_easy_strerror(initResult));
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl cannot make a multi handle");
    worker_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
    stop_ = true;
    curl_multi_wakeup(Multi(multi_));
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(Multi(multi_));
}

uint64_t CurlTransport::Send(HttpJob job) {
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        ++pending_;
        queued_.emplace_back(id, std::move(job));
    }
    curl_multi_wakeup(Multi(multi_));
    return id;
}

std::vector<std::pair<uint64_t, HttpResult>> CurlTransport::TakeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<uint64_t, HttpResult>> out;
    out.swap(finished_);
    pending_ -= out.size();
    return out;
}

size_t CurlTransport::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void CurlTransport::Finish(uint64_t id, HttpResult result) {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(id, std::move(result));
}

void CurlTransport::Run() {
    CURLM* multi = Multi(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    auto finish = [&](Transfer& t, HttpResult result) { Finish(t.id, std::move(result)); };
    while (!stop_) {
        std::deque<std::pair<uint64_t, HttpJob>> fresh;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(queued_);
        }
        for (auto& [id, job] : fresh) {
            auto t = std::make_unique<Transfer>();
            t->id = id;
            t->job = std::move(job);
            bool headersOk = true;
            for (const std::string& h : t->job.headers) {
                // A line break in a header would start a header (or a body) of the caller's choosing.
                if (HasLineBreak(h)) headersOk = false;
                else t->headers = curl_slist_append(t->headers, h.c_str());
            }
            if (!headersOk || HasLineBreak(t->job.method)) {
                finish(*t, HttpResult{false, 0, "", "a header or the method holds a line break"});
                continue;
            }
            t->easy = curl_easy_init();
            if (!t->easy) {
                finish(*t, HttpResult{false, 0, "", "libcurl cannot make a request"});
                continue;
            }
            CURL* e = t->easy;
            curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->job.connectTimeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.totalTimeoutMs);
            curl_easy_setopt(e, CURLOPT_USERAGENT, "brickshot");
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, KeepBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            if (t->job.method == "POST") {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
            } else if (t->job.method != "GET") {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->job.method.c_str());
                if (!t->job.body.empty()) {
                    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
                    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
                }
            }
            if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) {
                finish(*t, HttpResult{false, 0, "", curl_multi_strerror(rc)});
                continue;
            }
            running.push_back(std::move(t));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            HttpResult r;
            // An answer cut where the kept bytes end is still an answer: its status came first.
            if (msg->data.result == CURLE_OK || (msg->data.result == CURLE_WRITE_ERROR && t->body.cut)) {
                long status = 0;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
                r.answered = true;
                r.status = static_cast<int>(status);
                r.body = std::move(t->body.text);
            } else {
                r.error = t->error[0] ? t->error : curl_easy_strerror(msg->data.result);
            }
            curl_multi_remove_handle(multi, msg->easy_handle);
            finish(*t, std::move(r));
            std::erase_if(running, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
        }
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace bs
