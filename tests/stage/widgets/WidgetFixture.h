/*
 * Resets the engine and its log around each widget test and offers short helpers to make objects
 * and step frames. Time moves only when a test calls Frames, so results depend on frame counts. A
 * derived SetUp has to call this one before it makes objects.
 */
#pragma once
// A fresh engine for the HUD widgets, stepped by hand in frames of 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tavor::test {

class WidgetFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 0.02;

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    static engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::Engine::Instance().CreateObject(name, parent);
    }
    static engine::Text* MakeText(const std::string& name, engine::Transform* parent) {
        return Make(name, parent)->AddComponent<engine::Text>();
    }
    static void Frames(int n, double delta = Frame) { engine::Engine::Instance().RunFrames(n, delta); }
};

}  // namespace tavor::test
