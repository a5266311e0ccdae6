#pragma once
// The host settings of a build: "host" in assets/build.json (the start-up lays the command line's
// overrides over them).
#include <string>

#include "platform/scene/build_settings.h"

namespace bs {

/// How the simulated host's ads behave.
enum class AdsMode {
    player,  ///< the overlays wait for the player
    watch,   ///< every video plays to its end and closes itself
    skip,    ///< every video is closed early
    fail,    ///< ads fail to load (error callbacks)
    none,    ///< ads cannot be created
};

/// Parsed "host" settings. Every field has a working default; build.json may replace each.
struct HostSettings {
    /// Host application id: a two-letter prefix and 18 hexadecimal digits.
    std::string appId = "tt0123456789abcdef01";
    /// Ad unit ids, 18 characters each.
    std::string rewardedVideoAdId = "rv0123456789abcdef";
    std::string interstitialAdId = "in0123456789abcdef";
    /// Host name of the conversion endpoint; empty: reports are built and logged, never sent.
    std::string conversionHost;
    /// Full endpoint URL; when set it replaces https://conversionHost/api/v2/conversion.
    std::string conversionUrl;
    /// Length of a rewarded video, seconds of real time.
    float videoSeconds = 5;
    /// Seconds before an interstitial can be closed.
    float interstitialCloseSeconds = 2;
    /// Seconds a toast stays before it fades.
    float toastSeconds = 2;
    /// Bounds of an HTTP request, seconds: connecting, and the whole exchange.
    float connectTimeoutSeconds = 3;
    float requestTimeoutSeconds = 5;
    AdsMode ads = AdsMode::player;
    /// Whether the host offers a game-panel manager.
    bool panel = true;

    /// The URL conversion reports go to; empty when none is set.
    std::string ConversionEndpoint() const;

    /// Reads build.extra["host"] (missing: the defaults). Throws DataError naming build.json and
    /// the field when a value has the wrong type or shape.
    static HostSettings FromBuild(const BuildSettings& build);
    /// The running host's settings (with the run's overrides), else the running engine's build's.
    static HostSettings Current();
    /// Name of a mode as the command line spells it; ParseAdsMode is its inverse (false: unknown).
    static const char* AdsModeName(AdsMode mode);
    static bool ParseAdsMode(const std::string& name, AdsMode& out);
};

}  // namespace bs
