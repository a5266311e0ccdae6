#pragma once
// The settings screen: each row shows a choice of Settings and its button steps it.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class SettingsGUI : public Component, public Singleton<SettingsGUI> {
    BS_COMPONENT(SettingsGUI, Component)
public:
    /// The rows' value labels, refreshed every frame from Settings in the language in use.
    Ref<Text> soundValue;
    Ref<Text> volumeValue;
    Ref<Text> languageValue;
    Ref<Text> guideValue;
    Ref<Text> speedValue;
    Ref<Text> motionValue;
    Ref<Text> counterValue;

    static void Describe(TypeBuilder<SettingsGUI>& t);
    void Update() override;

    /// Back to the screen it was opened from (it stays up behind the settings).
    void OnBackButtonClick();
};

}  // namespace bs
