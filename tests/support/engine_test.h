#pragma once
// The base of the engine fixtures: points the assets at a fixture folder, makes one engine at a
// time, steps frames of 1/60 s and finds scene objects by path; everything is put back after.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"

namespace bs::test {

class EngineTest : public ::testing::Test {
protected:
    /// Assets come from tests/fixtures/`fixture`; an empty name keeps the shipped assets.
    explicit EngineTest(const std::string& fixture = {});
    ~EngineTest() override;

    /// tests/fixtures/`name`.
    static std::filesystem::path FixturePath(const std::string& name);

    /// A fresh engine (the old one goes first: one engine at a time).
    Engine& NewEngine(BuildSettings settings = {});
    /// A fresh engine with the build settings of the asset root's build.json.
    Engine& NewEngineFromBuild();

    void Frame() { engine->Frame(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    /// The object at "Root/Child/..." in any loaded scene, active or not; throws when missing.
    GameObject& At(const std::string& path) const;
    /// The component T on the object at `path`; throws when either is missing.
    template <class T>
    T& Get(const std::string& path) const {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no " + T::StaticType().name + " on \"" + path + "\"");
        return *c;
    }

    std::unique_ptr<Engine> engine;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace bs::test
