#pragma once
// A fresh engine, an in-memory preference store, an empty bus, the sound
// table loaded afresh from a text the test gives, a scripted asset source
// and the panel template, for the sound tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/PubSubSystem.h"
#include "assets/FakeAssetSource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundPanel.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::test {

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        PubSubSystem::RemoveAllListeners();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        AudioClipTable::ResetForTests();
        SetAssets(assets);
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        SetAssets(nullptr);
        AudioClipTable::ResetForTests();
        PubSubSystem::RemoveAllListeners();
        platform::SetPreferences(nullptr);
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    void SetTable(std::string json) { engine().resources().AddText(std::string(AudioClipTable::kResourceName), std::move(json)); }

    // A clip of `seconds` in bundle "sound" named like `name`.
    AudioClipRef AddClip(const std::string& name, double seconds) {
        auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{name, seconds});
        assets->Add("sound", name, clip);
        return clip;
    }

    std::shared_ptr<FakeAssetSource> assets = std::make_shared<FakeAssetSource>();
};

}  // namespace tavor::test
