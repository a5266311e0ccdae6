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
    /// Whether the store holds a run that can be continued.
    bool present = false;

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
    /// Writes Capture() to the store in one write.
    void Save();
    /// Removes the stored run.
    void Discard();
    /// Rebuilds the stored run and enters the game at its aim; false (and the run dropped, with
    /// a log line) when it cannot be read.
    bool Continue();

    void Awake() override;

private:
    // Drops an unreadable run with a log line; updates `present`.
    void Check();
};

}  // namespace bs
