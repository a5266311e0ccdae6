#include "platform/host/host_settings.h"

#include <cctype>

#include "platform/data/data_error.h"
#include "platform/host/simulated_host.h"
#include "platform/scene/engine.h"

namespace bs {
namespace {

constexpr const char* kFile = "build.json";

bool IsHex(const std::string& s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string HostSettings::ConversionEndpoint() const {
    if (!conversionUrl.empty()) return conversionUrl;
    if (conversionHost.empty()) return "";
    return "https://" + conversionHost + "/api/v2/conversion";
}

const char* HostSettings::AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::player: return "player";
        case AdsMode::watch: return "watch";
        case AdsMode::skip: return "skip";
        case AdsMode::fail: return "fail";
        case AdsMode::none: return "none";
    }
    return "player";
}

bool HostSettings::ParseAdsMode(const std::string& name, AdsMode& out) {
    for (AdsMode m : {AdsMode::player, AdsMode::watch, AdsMode::skip, AdsMode::fail, AdsMode::none})
        if (name == AdsModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

HostSettings HostSettings::FromBuild(const BuildSettings& build) {
    HostSettings s;
    auto found = build.extra.find("host");
    if (found == build.extra.end()) return s;
    const Json& host = *found;
    auto fail = [](const std::string& field, const std::string& what) {
        throw DataError::At(kFile, "", "host." + field, what);
    };
    if (!host.is_object()) fail("", "expected an object of host settings");
    auto text = [&](const char* field, std::string& out) {
        if (auto it = host.find(field); it != host.end()) {
            if (!it->is_string()) fail(field, "expected a string");
            out = it->get<std::string>();
        }
    };
    auto seconds = [&](const char* field, float& out, bool zeroAllowed) {
        if (auto it = host.find(field); it != host.end()) {
            if (!it->is_number() || it->get<double>() < 0 || (!zeroAllowed && it->get<double>() == 0) ||
                it->get<double>() > 600)
                fail(field, zeroAllowed ? "expected seconds from 0 to 600" : "expected seconds above 0, at most 600");
            out = it->get<float>();
        }
    };
    text("appId", s.appId);
    text("rewardedVideoAdId", s.rewardedVideoAdId);
    text("interstitialAdId", s.interstitialAdId);
    text("conversionHost", s.conversionHost);
    text("conversionUrl", s.conversionUrl);
    seconds("videoSeconds", s.videoSeconds, false);
    seconds("interstitialCloseSeconds", s.interstitialCloseSeconds, true);
    seconds("toastSeconds", s.toastSeconds, false);
    seconds("connectTimeoutSeconds", s.connectTimeoutSeconds, false);
    seconds("requestTimeoutSeconds", s.requestTimeoutSeconds, false);
    if (auto it = host.find("ads"); it != host.end()) {
        if (!it->is_string() || !ParseAdsMode(it->get<std::string>(), s.ads))
            fail("ads", "expected one of player, watch, skip, fail, none");
    }
    if (auto it = host.find("panel"); it != host.end()) {
        if (!it->is_boolean()) fail("panel", "expected true or false");
        s.panel = it->get<bool>();
    }
    if (s.appId.size() != 20 || !std::isalpha(static_cast<unsigned char>(s.appId[0])) ||
        !std::isalpha(static_cast<unsigned char>(s.appId[1])) || !IsHex(s.appId.substr(2)))
        fail("appId", "expected a two-letter prefix and 18 hexadecimal digits, not \"" + s.appId + "\"");
    if (s.rewardedVideoAdId.size() != 18) fail("rewardedVideoAdId", "expected 18 characters");
    if (s.interstitialAdId.size() != 18) fail("interstitialAdId", "expected 18 characters");
    // A host name only: a scheme, a path or spaces would change where reports go.
    for (char c : s.conversionHost)
        if (c == '/' || c == '?' || c == '#' || c == '@' || std::isspace(static_cast<unsigned char>(c)) ||
            static_cast<unsigned char>(c) < 0x20)
            fail("conversionHost", "expected a host name (and port) only, not \"" + s.conversionHost + "\"");
    return s;
}

HostSettings HostSettings::Current() {
    if (const SimulatedHost* host = SimulatedHost::instance()) return host->settings();
    return FromBuild(Engine::instance().build());
}

}  // namespace bs
