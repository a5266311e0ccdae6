#pragma once
// Loaded scenes, the build's scene list and loading by index, at once or in the background.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bs {

class GameObject;
class SceneFiles;

/// One loaded scene: a forest of root objects.
class Scene {
public:
    std::string name;
    std::filesystem::path file;
    int buildIndex = -1;
    /// Root objects in order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view rootName) const;
    /// The object at "Root/Child/...", or null.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Progress of a background scene load. The scene replaces the current one only once loading
/// is finished and `allowSceneActivation` is true; `isDone` turns true at that moment.
struct AsyncOperation {
    /// 0 to 0.9 while loading, 0.9 while activation is held back, 1 when done.
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

/// How LoadSceneAsync reads a scene file.
enum class SceneReads {
    onThread,  ///< on a worker thread, while frames go on
    deferred,  ///< at the next step, after the frame that asked has been drawn (a build without threads)
};

/// Owns the loaded scenes. Reached through Engine::scenes() or the static helpers.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    /// Replaces every scene but the persistent one with the scene of that build index, at the
    /// start of the next frame.
    static void LoadScene(int buildIndex);
    /// Starts reading that scene (as SetBackgroundReads says); it replaces the current one at the
    /// start of the first frame in which it is read and activation is allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// The scene new root objects go into.
    static Scene* GetActiveScene();
    /// Scenes in the build's list (build.json "scenes").
    static int sceneCountInBuildSettings();

    /// Loads a scene file (and the files it includes) now (start-up and tests); throws DataError
    /// on broken data.
    Scene& LoadFile(const std::filesystem::path& file, int buildIndex = -1);
    /// Loads a scene of the build list now.
    Scene& LoadIndex(int buildIndex);
    /// Every loaded scene, the persistent one last.
    std::vector<Scene*> loaded() const;
    /// The scene that survives loads (objects given to DontDestroyOnLoad).
    Scene& persistent() { return *persistent_; }
    Scene* active() const { return active_; }

    /// Moves a root object into the persistent scene.
    void MoveToPersistent(GameObject& root);
    /// Runs pending loads; the frame loop calls it at the start of a frame.
    void ProcessPending();
    /// Background loads count as unfinished until this many seconds of real frame time have
    /// passed since they were asked for (tests and demos of slow devices; 0 by default).
    void SetMinimumLoadSeconds(double seconds) { minimumLoadSeconds_ = seconds; }
    /// With true, a background read still under way is waited for when a frame checks it, so
    /// runs whose frames stand for fixed time (headless, tests) see the same frames however
    /// loaded the machine is; a window keeps it off and draws on while the file is read.
    void SetWaitForBackgroundReads(bool wait) { waitForReads_ = wait; }
    /// How background loads read their files (on a thread by default).
    void SetBackgroundReads(SceneReads reads) { reads_ = reads; }

private:
    /// A load asked for and not yet done (its background read lives in the .cpp).
    struct Pending;
    void Replace(int buildIndex, const SceneFiles* read);
    Scene& Install(std::vector<std::unique_ptr<GameObject>> roots, const std::filesystem::path& file, int buildIndex);
    std::filesystem::path FileOf(int buildIndex) const;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    double minimumLoadSeconds_ = 0;
    bool waitForReads_ = false;
    SceneReads reads_ = SceneReads::onThread;
};

/// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject& root);

}  // namespace bs
