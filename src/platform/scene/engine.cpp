#include "platform/scene/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/store/storage.h"

namespace bs {

Engine* Engine::current_ = nullptr;

Engine::Engine() : Engine(BuildSettings{}) {}

Engine::Engine(BuildSettings settings) : build_(std::make_unique<BuildSettings>(std::move(settings))) {
    assert(!current_ && "one engine at a time");
    current_ = this;
    fixedDeltaTime = build_->fixedDeltaTime;
    run_.dataFolder = Files::DefaultDataFolder();
    templates_ = std::make_unique<Templates>();
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Scenes go first, with their OnDisable and OnDestroy, while modules (physics, drawing)
    // still exist for their components.
    for (Scene* s : scenes_->loaded())
        while (!s->roots_.empty()) DestroyImmediate(*s->roots_.back());
    scenes_.reset();
    templates_.reset();
    // One at a time, in the order added: a module's destructor then finds only the modules
    // still alive (the UI unregisters from a renderer only while it exists).
    while (!modules_.empty()) {
        std::unique_ptr<EngineModule> m = std::move(modules_.front());
        modules_.erase(modules_.begin());
        m.reset();
    }
    storage_.reset();
    current_ = nullptr;
}

Storage& Engine::storage() {
    if (!storage_) storage_ = Storage::InMemory();
    return *storage_;
}

void Engine::SetStorage(std::unique_ptr<Storage> store) { storage_ = std::move(store); }

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    module->engine_ = this;
    modules_.push_back(std::move(module));
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::ComponentAdded(Component& c) { c.sequence_ = nextSequence_++; }

namespace {
bool RunsBefore(const Component* a, const Component* b) {
    int oa = a->type().order, ob = b->type().order;
    return oa != ob ? oa < ob : a->creationOrder() < b->creationOrder();
}
}  // namespace

void Engine::BecameLive(Component& c) {
    if (!c.live_) {
        const ComponentType& type = c.type();
        c.steps_ = static_cast<unsigned char>((type.fixedUpdates ? kFixedStepHook : 0) |
                                              (type.updates ? kUpdateHook : 0) | (type.lateUpdates ? kLateUpdateHook : 0));
        CountHooks(c.steps_, 1);
    }
    c.live_ = true;
    // Keep live_ sorted; new components mostly land at the end.
    auto it = std::upper_bound(live_.begin(), live_.end(), &c, [](const Component* a, const Component* b) {
        if (!b) return true;
        if (!a) return false;
        return RunsBefore(a, b);
    });
    if (walking_ > 0 || liveDirty_) {
        live_.push_back(&c);
        liveDirty_ = true;
    } else {
        live_.insert(it, &c);
        liveSorted_ = live_.size();
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Engine::CountHooks(unsigned steps, int delta) {
    for (int i = 0; i < 3; ++i)
        if (steps & (1u << i)) hookUsers_[i] += delta;
}

void Engine::BecameDead(Component& c) {
    if (c.live_) CountHooks(c.steps_, -1);
    c.live_ = false;
    auto it = std::find(live_.begin(), live_.end(), &c);
    if (it != live_.end()) {
        *it = nullptr;
        liveDirty_ = true;
    }
    c.OnDisable();
}

void Engine::ComponentRemoved(Component& c) {
    auto it = std::find(live_.begin(), live_.end(), &c);
    if (it != live_.end()) {
        *it = nullptr;
        liveDirty_ = true;
    }
}

GameObject& Engine::Adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
    GameObject& ref = *root;
    Scene* target = parent ? parent->scene() : scenes_->active();
    ref.AttachTo(parent, target, std::move(root));
    return ref;
}

size_t Engine::liveComponentCount() const {
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](const Component* c) { return c; }));
}

void Engine::Activate(const std::vector<GameObject*>& roots) {
    std::vector<Component*> fresh;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        for (const auto& c : o.components_)
            if (!c->awoken_) fresh.push_back(c.get());
        for (const auto& ch : o.children_) collect(*ch);
    };
    for (GameObject* r : roots) collect(*r);
    std::stable_sort(fresh.begin(), fresh.end(), RunsBefore);
    std::vector<Ref<Component>> refs(fresh.begin(), fresh.end());
    // Singletons first, so that every Awake of this batch finds them whatever their order.
    for (Component* c : fresh)
        if (c->type().publish) c->type().publish(*c, true);
    for (auto& r : refs)
        if (Component* c = r.get(); c && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->enabled() && !c->live_ && c->gameObject().activeInHierarchy())
            BecameLive(*c);
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    std::vector<Component*> due;
    for (auto& r : queue)
        if (Component* c = r.get()) due.push_back(c);
    std::stable_sort(due.begin(), due.end(), RunsBefore);
    // Earlier Starts may destroy later components: keep watching them through the queue's refs.
    std::vector<Ref<Component>> ordered(due.begin(), due.end());
    for (auto& r : ordered) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->live_) continue;  // disabled before its first frame: starts when enabled again
        c->started_ = true;
        c->Start();
    }
}

template <class Fn>
void Engine::ForEachLive(unsigned hook, Fn&& fn) {
    // No live component overrides this hook (none of the game's overrides FixedUpdate or
    // LateUpdate): nothing to walk. The counts may only run high, never low.
    if (hookUsers_[hook == kFixedStepHook ? 0 : hook == kUpdateHook ? 1 : 2] <= 0) return;
    if (liveDirty_ && walking_ == 0) {
        // The front of live_ is still in order (removals only leave holes); only what was
        // appended since needs sorting, then one merge. A whole sort per step made every ball
        // or particle launched cost a sort of every live component.
        size_t kept = 0, sortedKept = 0;
        for (size_t i = 0; i < live_.size(); ++i) {
            if (!live_[i]) continue;
            live_[kept++] = live_[i];
            if (i < liveSorted_) sortedKept = kept;
        }
        live_.resize(kept);
        auto middle = live_.begin() + static_cast<std::ptrdiff_t>(sortedKept);
        std::stable_sort(middle, live_.end(), RunsBefore);
        std::inplace_merge(live_.begin(), middle, live_.end(), RunsBefore);
        liveSorted_ = live_.size();
        liveDirty_ = false;
    }
    ++walking_;
    // Components made live during the walk are appended and wait for their Start next frame.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && (c->steps_ & hook)) fn(*c);
    }
    --walking_;
}

// ---- destruction -------------------------------------------------------------------------

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        delayedDestroys_.emplace_back(&object, time_ + delaySeconds);
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::TearDown(GameObject& object) {
    if (object.tearingDown_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.tearingDown_ = true;
        for (const auto& ch : o.children_) mark(*ch);
    };
    bool wasActive = object.activeInHierarchy();
    std::vector<Ref<Component>> comps;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        for (const auto& c : o.components_) comps.emplace_back(c.get());
        for (const auto& ch : o.children_) collect(*ch);
    };
    collect(object);
    mark(object);
    if (wasActive)
        for (auto& r : comps)
            if (Component* c = r.get(); c && c->live_) BecameDead(*c);
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->awoken_) c->OnDestroy();
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->type().publish) c->type().publish(*c, false);
    for (auto& r : comps)
        if (Component* c = r.get()) {
            c->StopAllRoutines();
            ComponentRemoved(*c);
        }
}

void Engine::DestroyImmediate(GameObject& object) {
    if (object.tearingDown_) return;
    TearDown(object);
    std::unique_ptr<GameObject> self = object.DetachSelf();
    self.reset();
}

void Engine::FlushDestroyed() {
    // Destroy calls made while flushing are flushed too.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (GameObject* o = r.get()) DestroyImmediate(*o);
    }
}

void Engine::ProcessDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    std::vector<std::pair<Ref<GameObject>, double>> keep;
    std::vector<Ref<GameObject>> due;
    for (auto& [ref, when] : delayedDestroys_) {
        if (!ref) continue;
        if (time_ + 1e-9 >= when) due.push_back(ref);
        else keep.emplace_back(ref, when);
    }
    delayedDestroys_.swap(keep);
    for (auto& r : due)
        if (GameObject* o = r.get()) Destroy(*o);
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::Frame(double realDeltaSeconds) {
    ++drawnFrameCount_;
    float unscaled = static_cast<float>(std::min<double>(std::max(realDeltaSeconds, 0.0), maximumDeltaTime));
    auto start = std::chrono::steady_clock::now();
    int steps = 0;
    auto isLast = [&] {
        if (steps >= std::max(stepsPerFrame, 1) || timeScale <= 0 || quitRequested) return true;
        if (stepBudgetSeconds <= 0) return false;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= stepBudgetSeconds;
    };
    for (;;) {
        ++steps;
        if (Step(unscaled, steps == 1, isLast)) break;
    }
}

bool Engine::Step(float unscaledDelta, bool firstOfFrame, const std::function<bool()>& isLast) {
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDeltaTime_;
    // Until the input step is over the clock reads the start of the frame, with this frame's
    // number for routines started there.
    routines_.SetClock(time_, frameCount_);

    scenes_->ProcessPending();
    for (auto& m : modules_) {
        if (firstOfFrame) m->BeginFrame();
        else m->BeginExtraStep();
    }
    // Scaled after the input step: a button handled there may have frozen or resumed time,
    // and this frame already counts so.
    deltaTime_ = unscaledDeltaTime_ * timeScale;
    time_ += deltaTime_;
    routines_.SetClock(time_, frameCount_);
    RunStarts();

    fixedAccumulator_ += deltaTime_;
    // Capped, so no step length (nor a step too short to lower the accumulator) can hold the
    // frame for ever: time that does not fit is dropped and the game runs slower instead.
    int steps = 0;
    while (fixedDeltaTime > 0 && fixedAccumulator_ + 1e-6 >= fixedDeltaTime) {
        if (steps++ == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= fixedDeltaTime;
        inFixedStep_ = true;
        ForEachLive(kFixedStepHook, [](Component& c) { c.FixedUpdate(); });
        for (auto& m : modules_) m->PhysicsStep(fixedDeltaTime);
        routines_.RunFixedStep();
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    ForEachLive(kUpdateHook, [](Component& c) { c.Update(); });
    routines_.RunNextFrame();
    ForEachLive(kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    ProcessDelayedDestroys();
    FlushDestroyed();

    // Decided here, after the game had its say this step (the end of a turn slows it down).
    bool last = isLast();
    if (last)
        for (auto& m : modules_) m->Render();

    routines_.RunEndOfFrame();
    FlushDestroyed();
    if (last)
        for (auto& m : modules_) m->EndFrame();
    return last;
}

// ---- free functions ----------------------------------------------------------------------

namespace {
GameObject& Place(std::unique_ptr<GameObject> copy, Transform* parent, Vector3 pos, float rot, bool setWorld) {
    GameObject& ref = Engine::instance().Adopt(std::move(copy), parent ? &parent->gameObject() : nullptr);
    if (setWorld) {
        ref.transform.setPosition(pos);
        ref.transform.setRotation(rot);
    }
    Engine::instance().Activate({&ref});
    return ref;
}
}  // namespace

GameObject& Instantiate(const GameObject& original) {
    return Place(ObjectBuilder::Copy(original), nullptr, original.transform.position(), original.transform.rotation(),
                 true);
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Place(ObjectBuilder::Copy(original), parent, original.transform.position(), original.transform.rotation(),
                 worldPositionStays);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, float rotation, Transform* parent) {
    return Place(ObjectBuilder::Copy(original), parent, position, rotation, true);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::instance().Destroy(*object, delaySeconds);
}

void DestroyImmediate(GameObject* object) {
    if (object) Engine::instance().DestroyImmediate(*object);
}

}  // namespace bs
