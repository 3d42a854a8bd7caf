#pragma once
// A fresh engine per test for the scene-object templates.
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::testing {

class FoundationEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }
    engine::Engine& engine() { return engine::Engine::Instance(); }
};

}  // namespace tavor::testing
