#include "platform/web/fetch_transport.h"

#include <emscripten.h>

#include "platform/data/json.h"

namespace bs {

namespace {

// The page's one transport (the host owns it); answers for a destroyed one are dropped.
FetchTransport* gTransport = nullptr;

// Reads at most `limit` bytes of the answer and cancels the rest of the stream.
EM_JS(void, bs_web_fetch, (double id, const char* url, const char* method, const char* headersJson,
                           const char* body, int timeoutMs, int limit), {
    const done = (answered, status, text, error) => {
        const t = stringToNewUTF8Safe(text), e = stringToNewUTF8Safe(error);
        Module.ccall("brickshot_http_done", null, ["number", "number", "number", "number", "number"],
                     [id, answered ? 1 : 0, status, t, e]);
    };
    function stringToNewUTF8Safe(s) {
        const size = lengthBytesUTF8(s) + 1;
        const p = _malloc(size);
        stringToUTF8(s, p, size);
        return p;
    }
    let init;
    try {
        const m = UTF8ToString(method);
        init = { method: m, headers: JSON.parse(UTF8ToString(headersJson)), redirect: "error",
                 cache: "no-store" };
        if (m !== "GET" && m !== "HEAD") init.body = UTF8ToString(body);
    } catch (e) {
        setTimeout(() => done(false, 0, "", "bad request: " + e), 0);
        return;
    }
    const readKept = (r) => {
        if (!r.body || !r.body.getReader) return r.text();
        const reader = r.body.getReader(), parts = [];
        let size = 0;
        const next = () => reader.read().then((chunk) => {
            if (!chunk.done) {
                parts.push(chunk.value);
                size += chunk.value.length;
            }
            if (!chunk.done && size < limit) return next();
            if (!chunk.done) reader.cancel().catch(() => {});
            const kept = new Uint8Array(Math.min(size, limit));
            let at = 0;
            for (const part of parts) {
                const n = Math.min(part.length, kept.length - at);
                kept.set(part.subarray(0, n), at);
                at += n;
            }
            return new TextDecoder().decode(kept);
        });
        return next();
    };
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    init.signal = controller.signal;
    fetch(UTF8ToString(url), init)
        .then((r) => readKept(r).then((t) => done(true, r.status, t, "")))
        .catch((e) => done(false, 0, "", controller.signal.aborted ? "timed out" : String(e)))
        .finally(() => clearTimeout(timer));
});

}  // namespace

FetchTransport::FetchTransport() { gTransport = this; }

FetchTransport::~FetchTransport() {
    if (gTransport == this) gTransport = nullptr;
}

uint64_t FetchTransport::Send(HttpJob job) {
    uint64_t id = nextId_++;
    ++pending_;
    Json headers = Json::object();
    for (const std::string& line : job.headers) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t value = line.find_first_not_of(' ', colon + 1);
        headers[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    bs_web_fetch(static_cast<double>(id), job.url.c_str(), job.method.c_str(), ToCompactText(headers).c_str(),
                 job.body.c_str(), static_cast<int>(job.totalTimeoutMs), static_cast<int>(kMaxBodyBytes));
    return id;
}

std::vector<std::pair<uint64_t, HttpResult>> FetchTransport::TakeFinished() {
    std::vector<std::pair<uint64_t, HttpResult>> out;
    out.swap(finished_);
    pending_ -= out.size();
    return out;
}

}  // namespace bs

extern "C" EMSCRIPTEN_KEEPALIVE void brickshot_http_done(double id, int answered, int status, char* body,
                                                         char* error) {
    if (bs::gTransport) {
        bs::HttpResult r;
        r.answered = answered != 0;
        r.status = status;
        r.body = body;
        if (r.body.size() > bs::HttpTransport::kMaxBodyBytes) r.body.resize(bs::HttpTransport::kMaxBodyBytes);
        r.error = error;
        bs::gTransport->Deliver(static_cast<uint64_t>(id), std::move(r));
    }
    std::free(body);
    std::free(error);
}
