#pragma once
// The in-game display's pause and tutorial buttons.
#include "platform/scene.h"

namespace bs {

class InGameGUI : public Component {
    BS_COMPONENT(InGameGUI, Component)
public:
    static inline InGameGUI* instance = nullptr;

    static void Describe(TypeBuilder<InGameGUI>& t);

    void OnPauseButtonClick();
    /// Reopens the tutorial at any time.
    void OnTutorialButtonClick();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bs
