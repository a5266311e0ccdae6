#pragma once
// Base of the entrance and exit motions that screen elements play.
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs {


/// An effect animating the object it sits on. Elements run its start routine; the canvas
/// freezes it by clearing isExecuting; an element switched off calls reset().
class GUIEffect : public Component {
    BS_COMPONENT(GUIEffect, Component)
public:
    /// Delay of the base start routine, seconds (only kinds keeping that routine honour it).
    float secondsToWaitToStart = 0;

    static void Describe(TypeBuilder<GUIEffect>& t);
    ~GUIEffect() override = 0;

    RectTransform* rect() const { return rect_.get(); }
    void setRect(RectTransform* r) { rect_ = r; }
    bool isExecuting() const { return isExecuting_; }
    void setIsExecuting(bool v) { isExecuting_ = v; }
    bool isFinished() const { return isFinished_; }
    void setIsFinished(bool v) { isFinished_ = v; }

    /// Obtains the rectangle before a spawn run.
    virtual void Initialize();
    /// One step of the motion; called every frame while isExecuting.
    virtual void EffectUpdate() {}
    /// Arms the effect; the caller starts it as a routine and may wait for its end.
    virtual Routine startEffect();
    /// Back to the resting state.
    virtual void reset() {}
    /// The body of the base start routine.
    virtual Routine effect();
    /// The rectangle transform of the effect's own object.
    virtual RectTransform* getRect();
    /// True for kinds whose motion never ends by itself (it only stops when frozen or switched off).
    virtual bool endless() const { return false; }

    void Update() override;
    void OnDisable() override;

protected:
    /// This frame's time in the clock of the effect's canvas.
    float FrameTime() const;
    /// The frame time every effect counts while the settings reduce motion: long enough for
    /// any motion to end in its first step.
    static constexpr float kReducedMotionStep = 1000.0f;
    /// The start routines of most kinds: ends on the next frame.
    static Routine WaitOneFrame();

private:
    Ref<RectTransform> rect_;
    bool isExecuting_ = false;
    bool isFinished_ = false;
};

}  // namespace bs
