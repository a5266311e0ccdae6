#include "app/web/web_platform.h"

#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/device/native_dialogs.h"
#include "platform/sdl/program_folder.h"
#include "platform/store/storage.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/local_storage_backend.h"
#include "platform/web/page_address.h"
#include "platform/web/page_host_presenter.h"
#include "platform/web/page_preferences.h"
#include "platform/web/page_vibration.h"
#include "settings/settings_table.h"

namespace bs {

Platform WebPlatform() {
    Platform p;
    p.programFolder = ProgramFolder();
    // The module's own file system, which the page keeps for as long as it is open.
    p.dataFolder = Files::DefaultDataFolder();
    p.headless = false;
    p.openStore = [] { return Storage::Open("store", LocalStorageBackend()); };
    p.hostPresenter = [] { return std::make_unique<PageHostPresenter>(); };
    p.httpTransport = [] { return std::make_unique<FetchTransport>(); };
    p.androidBridge = [] { return std::make_unique<RecordingAndroidBridge>(); };
    p.dialogs = &NativeDialogs::CreateWindowed;
    p.vibrate = &PageVibrate;
    p.pageAddress = PageAddress();
    // The browser's reduced motion until the player chooses on the settings screen.
    p.systemSettings = [] {
        return std::vector<std::pair<std::string, std::string>>{
            {std::string(SettingsTable::reducedMotion.key), PagePrefersReducedMotion() ? "1" : "0"}};
    };
    // A browser's audio context costs the first frame up to hundreds of milliseconds, and a page
    // sounds nothing before the player's first touch anyway.
    p.audio.openAfterFirstFrame = true;
    // A page has no threads: one for the ball stepper, scene files read at the next step.
    p.stepThreads = 1;
    p.sceneReads = SceneReads::deferred;
    // The first picture does not wait for the checks: they run at the start of the second frame.
    p.startChecks = StartChecks::AfterFirstFrame;
    return p;
}

}  // namespace bs
