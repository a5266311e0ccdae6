#pragma once
// The sound on/off switch shared by the pause and tutorial screens.
#include <string>

namespace bs {

class Button;

/// Flips the global listener volume between 1 and 0 and shows the matching picture on the
/// clicked button. Each screen's button shows what its own last click set: opening a screen
/// leaves its picture as it was.
class SoundToggle {
public:
    static void Toggle(Button* soundButton, const std::string& soundEnabledImage,
                       const std::string& soundDisabledImage);
};

}  // namespace bs
