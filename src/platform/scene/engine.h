#pragma once
// The engine: time, the frame loop, lifecycle dispatch, destruction, routines and modules.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/base/assets.h"
#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/scene/object_builder.h"
#include "platform/scene/routine.h"
#include "platform/scene/run_values.h"
#include "platform/scene/scene_manager.h"

namespace bs {

struct BuildSettings;
class Component;
class Engine;
class GameObject;
class Storage;
class Transform;

/// A backend plugged into the frame loop (input, physics, rendering, audio, host).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// The engine it was added to (set by Engine::AddModule, before any of its steps).
    Engine& engine() const { return *engine_; }
    /// Frame step 2: gather input events.
    virtual void BeginFrame() {}
    /// Frame step 2 of a further game step inside one drawn frame (a faster game): no new
    /// input arrives, so what went down or up in the first step is over.
    virtual void BeginExtraStep() {}
    /// Frame step 4: one physics step of `dt` seconds, its contacts delivered after it.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Frame step 8: draw.
    virtual void Render() {}
    /// After the frame's last flush.
    virtual void EndFrame() {}

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

/// The one engine of the process (tests make one per case). Frame order: 1 pending scene
/// loads installed, 2 input, 3 Start of newly enabled components, 4 fixed steps (FixedUpdate,
/// physics step, contacts, routines waiting for the step), 5 Update, 6 routines waiting for the
/// next frame or for seconds, 7 LateUpdate, due delayed destructions and a flush, 8 render,
/// 9 routines waiting for the end of the frame and a second flush.
class Engine {
public:
    /// An engine with the default build settings.
    Engine();
    explicit Engine(BuildSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; there is exactly one while any scene code runs.
    static Engine& instance() { return *current_; }
    static Engine* current() { return current_; }

    /// Runs one drawn frame; `realDeltaSeconds` is the wall-clock time since the last one. It
    /// holds `stepsPerFrame` game steps, each a whole frame of that length (input only in the
    /// first, drawing only after the last), so a faster game takes exactly the steps of a slow
    /// one, never longer ones.
    void Frame(double realDeltaSeconds);

    // ---- time ----
    /// Scaled seconds of this frame (the fixed step inside fixed updates and physics routines).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    /// Unscaled seconds of this frame, capped.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Multiplies game time; 0 freezes every wait, motion and physics step.
    float timeScale = 1.0f;
    /// Calls of Time::setTimeScale so far: a temporary freeze tells by it whether someone set
    /// the scale meanwhile (and then leaves theirs in force).
    unsigned long long timeScaleSets = 0;
    /// Seconds of game time per physics step.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// Longest real frame time counted, seconds.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Physics steps one frame runs at most.
    static constexpr int kMaxFixedStepsPerFrame = 100;
    /// Frames per second the window loop aims for.
    int targetFrameRate = 60;
    /// Game steps per drawn frame (1: normal speed). Read again after every step, so a change
    /// made by the game takes effect at once; steps stop early while time is frozen.
    int stepsPerFrame = 1;
    /// Wall-clock seconds the steps of one drawn frame may take before the rest waits for the
    /// next frame (a window stays responsive); 0: no limit, as headless runs want.
    double stepBudgetSeconds = 0;
    /// Set when the player closes the window (or a bot is done); the program loop ends.
    bool quitRequested = false;
    /// Scaled seconds since start.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// Game steps run so far (the current step's number during one); equal to the drawn frames
    /// at normal speed.
    unsigned long long frameCount() const { return frameCount_; }
    /// Drawn frames run so far.
    unsigned long long drawnFrameCount() const { return drawnFrameCount_; }

    // ---- parts ----
    /// The build's settings (platform/build_settings.h).
    const BuildSettings& build() const { return *build_; }
    /// What the start-up put there for this run: its data folder, the settings it sets.
    RunValues& run() { return run_; }
    const RunValues& run() const { return run_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    Templates& templates() { return *templates_; }
    /// The persistent key-value store; an in-memory one until the program installs its file.
    Storage& storage();
    void SetStorage(std::unique_ptr<Storage> store);
    void AddModule(std::unique_ptr<EngineModule> module);
    template <class M> M* module() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

    // ---- objects ----
    /// Gives a freshly built tree its lifecycle: Awake of every component (execution order,
    /// then creation order), then OnEnable of those active.
    void Activate(const std::vector<GameObject*>& roots);
    /// Marks an object for removal at the next flush, or after `delaySeconds` of game time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    /// Removes an object and its children now.
    void DestroyImmediate(GameObject& object);
    /// Removes what Destroy marked (the frame loop calls it twice a frame).
    void FlushDestroyed();
    /// Places a built or copied tree under `parent` (null: a root of the active scene) without
    /// giving it its lifecycle yet.
    GameObject& Adopt(std::unique_ptr<GameObject> root, GameObject* parent);
    /// Number of components taking per-frame steps.
    size_t liveComponentCount() const;

    // Lifecycle plumbing used by GameObject and Component.
    void ComponentAdded(Component& c);
    void BecameLive(Component& c);
    void BecameDead(Component& c);
    void ComponentRemoved(Component& c);
    void TearDown(GameObject& object);

private:
    void RunStarts();
    // One game step; draws and ends the drawn frame when `isLast` says this step is the last.
    // Returns whether it was.
    bool Step(float unscaledDelta, bool firstOfFrame, const std::function<bool()>& isLast);
    // Bits of Component::steps_: the per-frame hooks a component's type overrides.
    static constexpr unsigned kFixedStepHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    template <class Fn> void ForEachLive(unsigned hook, Fn&& fn);
    void CountHooks(unsigned steps, int delta);
    int hookUsers_[3] = {0, 0, 0};       // live components overriding each hook
    void ProcessDelayedDestroys();

    static Engine* current_;
    std::unique_ptr<BuildSettings> build_;
    RunValues run_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Storage> storage_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineModule>> modules_;

    std::vector<Component*> live_;       // sorted by (order, sequence); null = removed
    bool liveDirty_ = false;
    size_t liveSorted_ = 0;              // live_[0, liveSorted_) is in order; the rest was appended
    int walking_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
    unsigned long long nextSequence_ = 1;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    unsigned long long frameCount_ = 0;
    unsigned long long drawnFrameCount_ = 0;
};

/// Game-facing view of the engine's clock, in the names games use.
struct Time {
    static float deltaTime() { return Engine::instance().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::instance().unscaledDeltaTime(); }
    static float timeScale() { return Engine::instance().timeScale; }
    static void setTimeScale(float s) {
        Engine::instance().timeScale = s;
        ++Engine::instance().timeScaleSets;
    }
    static float fixedDeltaTime() { return Engine::instance().fixedDeltaTime; }
    static double time() { return Engine::instance().time(); }
    static unsigned long long frameCount() { return Engine::instance().frameCount(); }
    /// Drawn frames so far (game steps run faster than frames are drawn when the game is sped up).
    static unsigned long long drawnFrameCount() { return Engine::instance().drawnFrameCount(); }
    /// Game steps per drawn frame: 1 at normal speed (Engine::stepsPerFrame).
    static int stepsPerFrame() { return Engine::instance().stepsPerFrame; }
    static void setStepsPerFrame(int steps) { Engine::instance().stepsPerFrame = steps; }
    /// Calls of setTimeScale so far: a temporary freeze tells by it whether someone set the
    /// scale meanwhile.
    static unsigned long long timeScaleSets() { return Engine::instance().timeScaleSets; }
};

struct Application {
    /// Frames per second the window loop aims for.
    static void setTargetFrameRate(int fps) { Engine::instance().targetFrameRate = fps; }
    static int targetFrameRate() { return Engine::instance().targetFrameRate; }
};

/// A copy of `original` as a root of the active scene, at the original's world placement.
GameObject& Instantiate(const GameObject& original);
/// A copy under `parent` (null: a root); its local placement is the original's, or its world
/// placement when `worldPositionStays`.
GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
/// A copy placed at a world position and z rotation, under `parent` when given.
GameObject& Instantiate(const GameObject& original, Vector3 position, float rotation, Transform* parent = nullptr);
/// Deferred removal (at the next flush, or after `delaySeconds` of game time).
void Destroy(GameObject* object, float delaySeconds = 0);
/// Immediate removal.
void DestroyImmediate(GameObject* object);

}  // namespace bs
