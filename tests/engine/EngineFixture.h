#pragma once
// A fresh engine per test and a component that records its lifecycle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        Debug::Clear();
    }
    void TearDown() override { Engine::ResetForTests(); }

    Engine& engine() { return Engine::Instance(); }

    // Outlives the objects a test leaves behind (TearDown destroys them).
    std::vector<std::string> log;

    static bool LoggedError(const std::string& part) {
        for (const auto& e : Debug::Entries()) {
            if ((e.kind == LogKind::Error || e.kind == LogKind::Exception) && e.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Appends "<tag>.<Hook>" to a shared log for every hook.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}

    std::vector<std::string>* log = nullptr;
    std::string tag;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (log) log->push_back(tag + "." + hook);
    }
};

// A Recorder that runs `onUpdate` / `onLateUpdate` once, in its next
// Update / LateUpdate (after noting the hook). An action may destroy the
// actor itself.
class Actor : public Recorder {
public:
    using Recorder::Recorder;

    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        Recorder::Update();
        if (auto act = std::exchange(onUpdate, nullptr)) act();
    }
    void LateUpdate() override {
        Recorder::LateUpdate();
        if (auto act = std::exchange(onLateUpdate, nullptr)) act();
    }
};

}  // namespace tavor::engine::testing
