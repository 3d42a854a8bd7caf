#pragma once
// A fresh engine and no display cut-out for each interface test.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/screen/CutoutInfo.h"

namespace tavor::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        SetCutoutInfo(nullptr);
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        SetCutoutInfo(nullptr);
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    void SetScreen(int w, int h) { ASSERT_TRUE(engine().screen().SetResolution(w, h)); }
    // An inactive object, so components can be set up before they awake.
    engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    void Frame(int n = 1) { engine().RunFrames(n, 1.0 / 60); }
};

}  // namespace tavor::test
