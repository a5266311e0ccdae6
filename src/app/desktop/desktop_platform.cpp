#include "app/desktop/desktop_platform.h"

#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/base/stop_signal.h"
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#include "platform/device/native_dialogs.h"
#include "platform/sdl/program_folder.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"

namespace bs {

namespace {
constexpr const char* kStoreFile = "store.sqlite3";
}  // namespace

std::string ReadStoredString(const std::filesystem::path& dataFolder, std::string_view key) {
    Result<OpenedStore, StoreError> opened = SqliteStoreBackend().Open(dataFolder / kStoreFile, StoreAccess::readOnly);
    if (!opened) return {};
    const auto it = opened.value().entries.find(key);
    if (it == opened.value().entries.end()) return {};
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

Platform DesktopPlatform(const RunOverrides& run) {
    Platform p;
    p.programFolder = ProgramFolder();
    p.dataFolder = run.dataDir.empty() ? Files::DefaultDataFolder() : std::filesystem::path(run.dataDir);
    p.headless = run.headless;
    p.openStore = [file = p.dataFolder / kStoreFile] {
        // A second stop signal ends the wait for a busy store at exit; its changes go aside.
        return Storage::Open(file, SqliteStoreBackend(),
                             StorageOptions{.giveUpWaiting = [] { return StopSignal::GiveUpWaiting(); }});
    };
    p.hostPresenter = [] { return std::make_unique<DrawnHostPresenter>(); };
    p.httpTransport = [] { return std::make_unique<CurlTransport>(); };
    // No Android runtime here: the share request is only recorded, and sharing takes its
    // desktop form.
    p.androidBridge = [] { return std::make_unique<RecordingAndroidBridge>(); };
    p.dialogs = run.headless ? &NativeDialogs::CreateHeadless : &NativeDialogs::CreateWindowed;
    // A headless run never touches a sound card.
    if (run.headless) p.audio.driver = "dummy";
    p.stepThreads = run.physicsThreads;
    p.sceneReads = SceneReads::onThread;
    p.startChecks = StartChecks::BeforeFirstFrame;
    return p;
}

}  // namespace bs
