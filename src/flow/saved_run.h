#pragma once
// The run in progress, kept in the store at every turn boundary so a closed game can go on
// where it stood: one JSON value under one key, so a single write replaces it whole.
#include <string>

#include "platform/data/json_fwd.h"
#include "platform/scene/scene.h"

namespace bs {

class SavedRun : public Component, public Singleton<SavedRun> {
    BS_COMPONENT(SavedRun, Component)
public:
    /// The layout written today; a stored run of any other layout is dropped.
    static constexpr int kLayoutVersion = 1;
    /// The key the run is stored under when no scene says otherwise.
    static constexpr const char* kDefaultStoreKey = "SAVEDRUN";

    std::string storeKey = kDefaultStoreKey;
    /// Where a daily run in progress is kept, apart from the normal one: each is continued,
    /// replaced and removed on its own.
    std::string dailyStoreKey = "SAVEDDAILYRUN";
    /// Whether the store holds a run that can be continued.
    bool present = false;
    /// Whether it holds today's daily run (one of another day is dropped).
    bool dailyPresent = false;

    static void Describe(TypeBuilder<SavedRun>& t);

    /// Empty when `run` is a complete run of today's layout, otherwise what is wrong with it.
    static std::string Validate(const Json& run);
    /// The run in `text` if it parses and validates; otherwise null, and `error` (when given)
    /// says why.
    static Json Parse(const std::string& text, std::string* error = nullptr);
    /// The run stored under `key` if there is one and it parses and validates; otherwise null,
    /// and `error` (when given) says why ("" when there is none).
    static Json ReadStored(const std::string& key, std::string* error = nullptr);

    /// The current board, score, balls, launcher, continue flag and random state as one value.
    Json Capture() const;
    /// Writes Capture() to the store in one write, under the key of the game's kind.
    void Save();
    /// Removes the stored run of the game's kind (normal or daily).
    void Discard();
    /// Rebuilds the stored normal run and enters the game at its aim; false (and the run
    /// dropped, with a log line) when it cannot be read.
    bool Continue();
    /// The same for today's daily run; false when there is none for today.
    bool ContinueDaily();

    void Awake() override;

private:
    // Drops an unreadable run (and a daily one of another day) with a log line; updates
    // `present` and `dailyPresent`.
    void Check();
    bool Resume(const std::string& key, int dailyDate);
    const std::string& ActiveKey() const;
};

}  // namespace bs
