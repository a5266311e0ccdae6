#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <future>

#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_builder.h"
#include "platform/scene/scene_files.h"

namespace bs {

struct SceneManager::Pending {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;             // null for a synchronous load
    std::future<std::shared_ptr<SceneFiles>> parsed;  // background read
    std::string error;
    double requestedAt = 0;  // engine's unscaled time
};


GameObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& r : roots_)
        if (r->name == rootName) return r.get();
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    return root && slash != std::string_view::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>()) {
    persistent_->name = "DontDestroyOnLoad";
    // Code may make objects before any scene is loaded; they go into an empty scene.
    auto untitled = std::make_unique<Scene>();
    untitled->name = "Untitled";
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() {
    for (auto& p : pending_)
        if (p->parsed.valid()) p->parsed.wait();
}

std::vector<Scene*> SceneManager::loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::GetActiveScene() { return Engine::instance().scenes().active(); }

std::filesystem::path SceneManager::FileOf(int buildIndex) const {
    const auto& list = Engine::instance().build().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw DataError("no scene with build index " + std::to_string(buildIndex) + " in the build's scene list (" +
                        std::to_string(list.size()) + " scenes)");
    return Assets::Path(list[static_cast<size_t>(buildIndex)]);
}

Scene& SceneManager::Install(std::vector<std::unique_ptr<GameObject>> roots, const std::filesystem::path& file,
                             int buildIndex) {
    Engine& engine = Engine::instance();
    {
        // Checked before the old scene goes: broken data must not leave the game without one.
        std::vector<GameObject*> fresh, kept;
        for (auto& r : roots) fresh.push_back(r.get());
        for (auto& r : persistent_->roots_) kept.push_back(r.get());
        ComponentRegistry::CheckRequirements(fresh, kept, file.string());
    }
    for (auto& s : scenes_)
        while (!s->roots_.empty()) engine.DestroyImmediate(*s->roots_.back());
    scenes_.clear();
    auto scene = std::make_unique<Scene>();
    scene->file = file;
    scene->name = file.stem().string();
    scene->buildIndex = buildIndex;
    active_ = scene.get();
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    std::vector<GameObject*> raw;
    for (auto& r : roots) {
        raw.push_back(r.get());
        engine.Adopt(std::move(r), nullptr);
    }
    engine.Activate(raw);
    return ref;
}

void SceneManager::Replace(int buildIndex, const SceneFiles* read) {
    std::filesystem::path file = FileOf(buildIndex);
    // Built before the old scene goes: broken data must not leave the game without a scene.
    if (read) Install(ObjectBuilder::BuildScene(*read), file, buildIndex);
    else Install(ObjectBuilder::BuildScene(SceneFiles::Read(file)), file, buildIndex);
}

Scene& SceneManager::LoadFile(const std::filesystem::path& file, int buildIndex) {
    return Install(ObjectBuilder::BuildScene(SceneFiles::Read(file)), file, buildIndex);
}

void SceneManager::MoveToPersistent(GameObject& root) {
    if (root.scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> self = root.DetachSelf();
    if (!self) return;
    root.AttachTo(nullptr, persistent_.get(), std::move(self));
}

Scene& SceneManager::LoadIndex(int buildIndex) { return LoadFile(FileOf(buildIndex), buildIndex); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::instance().build().scenes.size()); }

void SceneManager::LoadScene(int buildIndex) {
    SceneManager& self = Engine::instance().scenes();
    self.FileOf(buildIndex);  // a bad index fails here, where the caller asked
    self.pending_.push_back(std::make_unique<Pending>(Pending{buildIndex, nullptr, {}, {}, 0}));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager& self = Engine::instance().scenes();
    std::filesystem::path file = self.FileOf(buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    Pending p{buildIndex, op, {}, {}, Engine::instance().unscaledTime()};
    auto read = [file]() -> std::shared_ptr<SceneFiles> {
        try {
            return std::make_shared<SceneFiles>(SceneFiles::Read(file));
        } catch (const DataError&) {
            return nullptr;  // read again on the main thread, which reports it
        }
    };
    // Deferred, the file is read at the next step, after the frame that asked for it has been
    // drawn; activation keeps its rules.
    p.parsed = std::async(self.reads_ == SceneReads::deferred ? std::launch::deferred : std::launch::async, read);
    self.pending_.push_back(std::make_unique<Pending>(std::move(p)));
    return op;
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = *pending_[i];
        if (!p.op) {
            int index = p.buildIndex;
            pending_.erase(pending_.begin() + static_cast<long>(i));
            Replace(index, nullptr);
            continue;
        }
        if (p.parsed.valid() && p.parsed.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
            p.parsed.wait();  // the page's read, made here
        bool held = Engine::instance().unscaledTime() - p.requestedAt + 1e-9 < minimumLoadSeconds_;
        if (waitForReads_ && p.parsed.valid()) p.parsed.wait();
        if (held || (p.parsed.valid() &&
                     p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) {
            p.op->progress = std::min(p.op->progress + 0.05f, 0.85f);
            ++i;
            continue;
        }
        p.op->progress = 0.9f;
        if (!p.op->allowSceneActivation) {
            ++i;
            continue;
        }
        std::shared_ptr<SceneFiles> read = p.parsed.valid() ? p.parsed.get() : nullptr;
        auto op = p.op;
        int index = p.buildIndex;
        pending_.erase(pending_.begin() + static_cast<long>(i));
        Replace(index, read.get());
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void DontDestroyOnLoad(GameObject& root) {
    if (root.parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only: \"" + root.path() + "\"");
        return;
    }
    Engine::instance().scenes().MoveToPersistent(root);
}

}  // namespace bs
