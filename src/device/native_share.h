#pragma once
// Sharing a screenshot: capture the drawn frame, save it as PNG in the data folder, check that
// it reads back, then hand picture and text to the system's share chooser.
#include <string>

#include "platform/drawing/bitmap.h"
#include "platform/scene/routine.h"

namespace bs {

class NativeShare {
public:
    /// The last captured screen: the logical screen's size, opaque.
    static Bitmap screenshotTex;

    /// Frames the read-back may take before the share is given up.
    static constexpr int kReadBackFrames = 120;

    /// The whole share: at the end of this frame capture what was drawn, write it, wait until
    /// it decodes (`readsBack`, at most `readBackFrames` frames, else an error line and no
    /// share), share.
    static Routine ShareScreenshotWithText(std::string text, int readBackFrames = kReadBackFrames,
                                           bool (*readsBack)() = &screenshotSaved);
    /// The data folder followed by "/stackScreenshot.png".
    static std::string getPath();
    /// Copies the last drawn frame into screenshotTex; false (logged) without a renderer.
    static bool TakeScreenshot();
    /// Writes screenshotTex as PNG to getPath(), replacing the old file only once the new one
    /// is complete; false (logged) when it cannot be written.
    static bool SaveScreenshotAsFile();
    /// True when the file at getPath() decodes as an image.
    static bool screenshotSaved();
    /// Asks the system to share. On Android the share chooser opens; without an Android
    /// runtime (desktop) the text and the picture's path go to the clipboard and a toast says
    /// where the picture is. `url` is not used.
    static void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
                      const std::string& subject);
};

}  // namespace bs
