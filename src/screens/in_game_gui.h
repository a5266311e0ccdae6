#pragma once
// The in-game display's pause and tutorial buttons.
#include "platform/scene/scene.h"

namespace bs {

class InGameGUI : public Component, public Singleton<InGameGUI> {
    BS_COMPONENT(InGameGUI, Component)
public:
    static void Describe(TypeBuilder<InGameGUI>& t);

    void OnPauseButtonClick();
    /// Reopens the tutorial at any time.
    void OnTutorialButtonClick();

};

}  // namespace bs
