#include "ads/fake_host.h"

#include "platform/base/log.h"

namespace bs::test {

std::vector<std::string> FakeHost::EventTypes() const {
    std::vector<std::string> out;
    for (const SentRequest& r : requests) out.push_back(Json::parse(r.options.data).at("event_type").get<std::string>());
    return out;
}

std::string FakeHost::CallbackOf(size_t i) const {
    return Json::parse(requests.at(i).options.data).at("context").at("ad").at("callback").get<std::string>();
}

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink({}); }

bool LogCapture::Has(const std::string& text) const { return Find(text) >= 0; }

int LogCapture::Find(const std::string& text, int from) const {
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace bs::test
