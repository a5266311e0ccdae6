#pragma once
// The sound on/off switch shared by the pause and tutorial screens.
#include <string>

namespace bs {

class Button;

/// Flips the global listener volume between 1 and 0 and shows the matching picture on the
/// button. Only the clicked button's picture changes, so another screen's can go stale.
class SoundToggle {
public:
    static void Toggle(Button* soundButton, const std::string& soundEnabledImage,
                       const std::string& soundDisabledImage);
};

}  // namespace bs
