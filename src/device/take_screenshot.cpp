#include "device/take_screenshot.h"

#include <stdexcept>
#include <utility>

#include "platform/base/files.h"
#include "platform/i18n/strings.h"
#include "platform/drawing/drawing.h"
#include "platform/input/input.h"

namespace bs {

BS_REGISTER_COMPONENT(TakeScreenshot)

namespace {
// Puts the time scale back when a set ends, also when its routine is stopped half-way.
class TimeScaleRestore {
public:
    explicit TimeScaleRestore(float saved) : saved_(saved) {}
    ~TimeScaleRestore() {
        if (Engine* e = Engine::current()) e->timeScale = saved_;
    }
    TimeScaleRestore(const TimeScaleRestore&) = delete;
    TimeScaleRestore& operator=(const TimeScaleRestore&) = delete;

private:
    float saved_;
};
}  // namespace

void TakeScreenshot::Describe(TypeBuilder<TakeScreenshot>& t) {
    t.Field("LandscapeScreenshots", &TakeScreenshot::LandscapeScreenshots)
        .Shown("currentscreenNumber", &TakeScreenshot::currentscreenNumber);
}

std::filesystem::path TakeScreenshot::Resolve(const std::string& relative) const {
    // Each language's pictures go to a set of folders of its own: Chinese to listing/ itself,
    // any other to listing/<code>/, with the same sizes and numbering below.
    std::string path = relative;
    if (!folderLanguage_.empty() && folderLanguage_ != kFolderlessLanguage && path.starts_with("listing"))
        path.insert(7, "/" + folderLanguage_);
    return workingFolder.empty() ? std::filesystem::path(path) : workingFolder / path;
}

std::string TakeScreenshot::CurrentLanguage() {
    const Strings* strings = Strings::instance();
    return strings ? strings->language() : std::string(kFolderlessLanguage);
}

void TakeScreenshot::Start() { CreateAllDirectories(); }

void TakeScreenshot::Update() {
    if (!Input::GetKeyDown(Key::K)) return;
    // A second set would remember the frozen time scale of the first and leave the game frozen.
    if (takingSet()) {
        Log::Info("TakeScreenshot: a set is still being taken; K ignored");
        return;
    }
    set_ = StartRoutine(takeAllScreenShots());
}

bool TakeScreenshot::createDir(const std::string& dir) {
    std::filesystem::path folder = Resolve(dir);
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    Result<void> made = Files::CreateFolder(folder);
    if (!made) Log::Error("TakeScreenshot: " + made.error().message);
    return made.ok();
}

void TakeScreenshot::CreateAllDirectories() {
    folderLanguage_ = CurrentLanguage();
    currentscreenNumber = 0;
    createDir("listing");
    for (const ListingSize& s : kSizes) {
        std::string folder = s.folder;
        createDir(folder.substr(0, folder.size() - 1));
    }
    while (Files::Exists(Resolve(std::string(kSizes[0].folder) + std::to_string(currentscreenNumber) + ".png")))
        ++currentscreenNumber;
}

Routine TakeScreenshot::takeAllScreenShots() {
    // The language changed since the folders were made: its own folders, its own numbers.
    if (CurrentLanguage() != folderLanguage_) CreateAllDirectories();
    TimeScaleRestore restore(Time::timeScale());
    Time::setTimeScale(0);
    for (const ListingSize& s : kSizes) co_await TakeHQScreenshot(s.folder, s.width, s.height);
    ++currentscreenNumber;
    Log::Info("TakeScreenshot: set " + std::to_string(currentscreenNumber - 1) + " written");
}

Routine TakeScreenshot::TakeHQScreenshot(std::string path, int resWidth, int resHeight) {
    if (LandscapeScreenshots) std::swap(resWidth, resHeight);
    const std::string file = (Resolve(path) / (std::to_string(currentscreenNumber) + ".png")).string();
    Renderer* renderer = Renderer::instance();
    Camera* camera = Camera::main();
    if (!renderer || !camera) {
        Log::Error("TakeScreenshot: cannot take " + file + ": " + (renderer ? "no main camera" : "no renderer"));
    } else {
        Bitmap picture;
        try {
            picture = renderer->RenderCameraToImage(*camera, resWidth, resHeight);
        } catch (const DataError&) {
            throw;
        } catch (const std::runtime_error& e) {
            Log::Error("TakeScreenshot: cannot render " + file + ": " + e.what());
        }
        for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        if (!picture.empty()) {
            Result<std::string> png = EncodePng(picture);
            if (!png) {
                Log::Error("TakeScreenshot: cannot encode " + file + ": " + png.error().message);
            } else if (Result<void> written = Files::WriteAll(file, *png); !written) {
                Log::Error("TakeScreenshot: cannot write " + file + ": " + written.error().message);
            }
        }
    }
    co_await WaitForNextFrame{};
}

}  // namespace bs
