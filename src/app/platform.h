#pragma once
// The choices a build makes for its runs, in one value: each app/<build>/ folder hands the
// start-up its own (the desktop's DesktopPlatform, the page's WebPlatform; an Android build would
// make its own in app/android/). The start-up picks no backend itself.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_module.h"
#include "platform/host/http_transport.h"
#include "platform/scene/scene_manager.h"

namespace bs {

class AndroidBridge;
class HostPresenter;
class NativeDialogs;
class Storage;

/// When a run checks the data its first frame does not need (CheckStartData).
enum class StartChecks {
    BeforeFirstFrame,
    // The caller runs them once its first frame is drawn: the page, whose first picture would
    // otherwise wait for them.
    AfterFirstFrame,
};

struct Platform {
    /// The program's folder, where an installed or moved build keeps its assets; empty: unknown.
    std::filesystem::path programFolder;
    /// Where the run keeps what it writes (the store, the share's picture).
    std::filesystem::path dataFolder;
    /// The renderer: a window (with the window's dialogs and clipboard, a drawn frame's game
    /// steps bounded by a budget) or headless into memory (no display, no dialogs, steps as fast
    /// as the machine runs, every background scene read waited for).
    bool headless = false;
    /// Opens the run's store; unset: one in memory.
    std::function<std::unique_ptr<Storage>()> openStore;
    /// How the host's overlays, toasts and panel reach the player.
    std::function<std::unique_ptr<HostPresenter>()> hostPresenter;
    /// Carries the host's HTTP requests (made at the first request).
    HttpTransportFactory httpTransport;
    /// The Android bridge the device services call (one that records the calls where there is
    /// no Android runtime).
    std::function<std::unique_ptr<AndroidBridge>()> androidBridge;
    /// The dialogs: message boxes with a display, kept for an answer without one. Also made
    /// by a program that stops before its run, to say why.
    std::function<std::unique_ptr<NativeDialogs>()> dialogs;
    /// The device's own vibration, for a rumble's length in milliseconds (the page's
    /// navigator.vibrate); unset: none, only pads rumble.
    std::function<void(int milliseconds)> vibrate;
    /// What the system prefers for settings, by store key, as text (the browser's reduced
    /// motion); each used until the player chooses. Unset: nothing.
    std::function<std::vector<std::pair<std::string, std::string>>()> systemSettings;
    /// The address of the page the game runs in, without its query (PageAddress); empty
    /// outside a page.
    std::string pageAddress;
    /// How the sound device opens.
    AudioSettings audio;
    /// Threads the ball stepper moves the balls on; 0: the build settings' ("physics":
    /// {"stepThreads": N}). A build without threads says 1.
    int stepThreads = 0;
    /// How SceneManager::LoadSceneAsync reads its file.
    SceneReads sceneReads = SceneReads::onThread;
    StartChecks startChecks = StartChecks::BeforeFirstFrame;
};

}  // namespace bs
