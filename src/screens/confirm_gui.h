#pragma once
// The question put before a choice that throws a kept game away: a panel over the screen it is
// asked from, the answer that keeps the game first (the keys' focus takes it), the one that
// replaces it below, and back (Escape, the pad's B) to the screen behind with neither.
#include <functional>
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class Text;

class ConfirmGUI : public Component {
    BS_COMPONENT(ConfirmGUI, Component)
public:
    /// What is asked: the words by key (the message made in the language in use, as it can
    /// carry numbers) and what each answer does once the panel is on its way out.
    struct Question {
        std::string titleKey;
        std::function<std::string()> message;
        std::string keepKey;
        std::string replaceKey;
        std::function<void()> keep;
        std::function<void()> replace;
    };

    Ref<Text> title;
    Ref<Text> message;
    Ref<Text> keepLabel;
    Ref<Text> replaceLabel;

    static void Describe(TypeBuilder<ConfirmGUI>& t);

    /// Shows the panel with `question`, in place of one still shown.
    void Ask(Question question);
    /// Hides the panel, then runs the question's `keep`.
    void OnKeepButtonClick();
    /// Hides the panel, then runs the question's `replace`.
    void OnReplaceButtonClick();
    /// Hides the panel; nothing is chosen.
    void OnBackButtonClick();

    /// Writes the message in the language in use.
    void Update() override;

private:
    void Answer(std::function<void()> chosen);
    Question question_;
};

}  // namespace bs
