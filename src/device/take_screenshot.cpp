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
// Freezes game time for a set and puts back the scale in force before it when the set ends,
// also when its routine is stopped half-way; a scale someone set meanwhile (the pause screen
// opened or closed) stays in force instead.
class TimeScaleFreeze {
public:
    TimeScaleFreeze() : saved_(Time::timeScale()) {
        Time::setTimeScale(0);
        sets_ = Time::timeScaleSets();
    }
    ~TimeScaleFreeze() {
        Engine* e = Engine::current();
        if (e && e->timeScaleSets == sets_) e->timeScale = saved_;
    }
    TimeScaleFreeze(const TimeScaleFreeze&) = delete;
    TimeScaleFreeze& operator=(const TimeScaleFreeze&) = delete;

private:
    float saved_;
    unsigned long long sets_ = 0;
};
}  // namespace

void TakeScreenshot::Describe(TypeBuilder<TakeScreenshot>& t) {
    t.Field("LandscapeScreenshots", &TakeScreenshot::LandscapeScreenshots)
        .Shown("currentscreenNumber", &TakeScreenshot::currentscreenNumber);
}

std::filesystem::path TakeScreenshot::Resolve(const std::string& relative) const {
    // Each language's pictures go to a set of folders of its own: Chinese to listing/ itself,
    // any other to listing/<code>/, with the same sizes and numbering below.
    std::string shown = relative;
    if (!folderLanguage_.empty() && folderLanguage_ != kFolderlessLanguage && shown.starts_with("listing"))
        shown.insert(7, "/" + folderLanguage_);
    // Absolute, so every message names the full path.
    std::error_code ec;
    std::filesystem::path path = workingFolder.empty() ? std::filesystem::path(shown) : workingFolder / shown;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal();
}

std::string TakeScreenshot::CurrentLanguage() {
    const Strings* strings = Strings::instance();
    return strings ? strings->language() : std::string(kFolderlessLanguage);
}

void TakeScreenshot::Start() {
    folderLanguage_ = CurrentLanguage();
    FindNextNumber();
}

void TakeScreenshot::FindNextNumber() {
    while (Files::Exists(Resolve(std::string(kSizes[0].folder) + std::to_string(currentscreenNumber) + ".png")))
        ++currentscreenNumber;
}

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
    FindNextNumber();
}

Routine TakeScreenshot::takeAllScreenShots() {
    TimeScaleFreeze freeze;
    // Made at the first set, not at start: a run that never takes one leaves no folders behind.
    // They are the folders of the language in use, so a language changed since the last set
    // gets its own folders and its own numbers.
    CreateAllDirectories();
    picturesWritten_ = 0;
    for (const ListingSize& s : kSizes) co_await TakeHQScreenshot(s.folder, s.width, s.height);
    const std::string set = "TakeScreenshot: set " + std::to_string(currentscreenNumber) + ": ";
    const std::string count = std::to_string(picturesWritten_) + " of " + std::to_string(std::size(kSizes));
    if (picturesWritten_ == static_cast<int>(std::size(kSizes))) Log::Info(set + "all " + count + " pictures written");
    else if (picturesWritten_ > 0) Log::Error(set + "only " + count + " pictures written");
    else Log::Error(set + "no picture written");
    ++currentscreenNumber;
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
                Log::Error("TakeScreenshot: " + written.error().message);
            } else {
                ++picturesWritten_;
            }
        }
    }
    co_await WaitForNextFrame{};
}

}  // namespace bs
