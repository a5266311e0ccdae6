#include "gui_effects/gui_canvas.h"

#include "gui_effects/gui_clock.h"
#include "gui_effects/gui_effect.h"
#include "gui_effects/gui_element.h"
#include "platform/ui/ui.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(GUICanvas)

namespace {
// Elements on the objects that are switched on below the canvas (their own flags up to it),
// the canvas's own object first, then depth first: what is shown when the canvas is.
void Gather(const GameObject& o, std::vector<Ref<GUIElement>>& out) {
    for (GUIElement* e : o.GetComponents<GUIElement>()) out.emplace_back(e);
    for (const auto& child : o.children())
        if (child->activeSelf()) Gather(*child, out);
}

void SetButtonsInteractable(const GameObject& root, bool interactable) {
    for (Button* b : root.GetComponentsInChildren<Button>()) b->interactable = interactable;
}

// An element its screen has switched off (one of two buttons that take turns) has nothing to
// show: it neither comes in nor goes.
bool Shown(const Ref<GUIElement>& e) { return e && e->gameObject().activeInHierarchy(); }
}  // namespace

void GUICanvas::Describe(TypeBuilder<GUICanvas>& t) {
    t.Field("secondsToWaitBeforeDeactivating", &GUICanvas::secondsToWaitBeforeDeactivating,
            [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); })
        .Field("unscaledTime", &GUICanvas::unscaledTime)
        .Method("activateCanvas", &GUICanvas::activateCanvas)
        .Method("deactivateCanvas", &GUICanvas::deactivateCanvas);
}

void GUICanvas::Awake() { Gather(gameObject(), guiElements_); }

void GUICanvas::OnEnable() {
    StopDisappearEffects();
    SpawnElements();
}

void GUICanvas::StopDisappearEffects() {
    for (const Ref<GUIElement>& e : guiElements_)
        if (e)
            for (const Ref<GUIEffect>& fx : e->disappearEffects)
                if (fx) fx->setIsExecuting(false);
}

void GUICanvas::SpawnElements() {
    SetButtonsInteractable(gameObject(), true);
    spawns_.clear();
    for (const Ref<GUIElement>& e : guiElements_)
        if (Shown(e)) spawns_.push_back(StartRoutine(e->spawn()));
}

bool GUICanvas::spawnEnded() const {
    for (const RoutineHandle& h : spawns_)
        if (!h.done()) return false;
    return true;
}

bool GUICanvas::spawnSettled() const {
    if (!spawnEnded()) return false;
    for (const Ref<GUIElement>& e : guiElements_)
        if (e)
            for (const Ref<GUIEffect>& fx : e->spawnEffects)
                if (fx && fx->isExecuting() && !fx->endless()) return false;
    return true;
}

void GUICanvas::activateCanvas() {
    bool wasOn = gameObject().activeInHierarchy();
    gameObject().SetActive(true);
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("GUICanvas.activateCanvas: \"" + gameObject().path() + "\" sits below an inactive object");
        return;
    }
    // The enable step has cleared the list when it ran just now; both runs are kept.
    std::vector<RoutineHandle> fromEnable = wasOn ? std::vector<RoutineHandle>{} : spawns_;
    StopDisappearEffects();
    SpawnElements();
    spawns_.insert(spawns_.end(), fromEnable.begin(), fromEnable.end());
}

void GUICanvas::deactivateCanvas() { deactivateCanvas({}); }

void GUICanvas::deactivateCanvas(std::function<void()> whenOff) {
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(DeactivateRoutine(std::move(whenOff)));
}

Routine GUICanvas::DeactivateRoutine(std::function<void()> whenOff) {
    SetButtonsInteractable(gameObject(), false);
    // A screen on its way out starts no entrance: an element still waiting for its turn would
    // otherwise come in against its own exit.
    for (RoutineHandle& spawn : spawns_) StopRoutine(spawn);
    for (const Ref<GUIElement>& e : guiElements_)
        if (e)
            for (const Ref<GUIEffect>& fx : e->spawnEffects)
                if (fx) fx->setIsExecuting(false);
    for (const Ref<GUIElement>& e : guiElements_)
        if (Shown(e)) e->disappear();
    // With motion reduced the exit has covered its way in one step: nothing is left to watch.
    co_await GUIClock::Wait(unscaledTime, Settings::ReduceMotion() ? 0.0f : secondsToWaitBeforeDeactivating);
    gameObject().SetActive(false);
    // Stopped by the switch-off, this routine still runs to its end here.
    if (whenOff) whenOff();
}

}  // namespace bs
