#pragma once
// A developer's tool for store pictures: each press of K renders the main camera at the six
// listing sizes into numbered PNG files under listing/ of the working folder, game time
// standing still meanwhile.
#include <filesystem>
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class TakeScreenshot : public Component {
    BS_COMPONENT(TakeScreenshot, Component)
public:
    /// One listing size: the folder below the working folder and the portrait size in pixels.
    struct ListingSize {
        const char* folder;
        int width, height;
    };
    static constexpr ListingSize kSizes[6] = {{"listing/3.5/", 640, 960},  {"listing/4/", 640, 1096},
                                              {"listing/4.7/", 750, 1334}, {"listing/5.5/", 1242, 2208},
                                              {"listing/ipad/", 768, 1004}, {"listing/ipadPRO/", 2048, 2732}};

    /// Swaps width and height of every size.
    bool LandscapeScreenshots = false;
    /// The number in the names of the next set of files.
    int currentscreenNumber = 0;
    /// The folder the listing folders are made in; empty is the process's working folder.
    std::filesystem::path workingFolder;

    static void Describe(TypeBuilder<TakeScreenshot>& t);

    /// Before the first frame: the number after the sets already there (no folder is made).
    void Start() override;
    /// A K press starts a set, unless one is still being taken.
    void Update() override;

    /// The listing folders, made where missing (at each set), then the next free number.
    void CreateAllDirectories();
    /// Creates the folder when it is missing; false (logged) when it cannot.
    bool createDir(const std::string& dir);
    /// The whole set, time scale 0 while it runs; however it ends, the scale in force before it
    /// comes back, unless another was set meanwhile.
    Routine takeAllScreenShots();
    /// One picture of the main camera, written to `path` + currentscreenNumber + ".png".
    Routine TakeHQScreenshot(std::string path, int resWidth, int resHeight);
    /// True while a set is being taken.
    bool takingSet() const { return !set_.done(); }

    /// The language whose pictures go to listing/ itself; others get listing/<code>/.
    static constexpr const char* kFolderlessLanguage = "zh";

private:
    std::filesystem::path Resolve(const std::string& relative) const;
    void FindNextNumber();
    static std::string CurrentLanguage();
    std::string folderLanguage_;
    RoutineHandle set_;
    int picturesWritten_ = 0;
};

}  // namespace bs
