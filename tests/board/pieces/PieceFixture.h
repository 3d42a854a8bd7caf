#pragma once
// A fresh engine with the shipped piece templates and empty piece pools.
#include <gtest/gtest.h>

#include <string>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxPieceTemplates.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::testing {

class PieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        PuxPieceTemplates::RegisterBuiltIn();
    }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        PuxGameBlockResource::ReleaseAllObjects();
        engine::Engine::ResetForTests();
        AssetBundleUtils::ResetForTests();
        AssetBundleLoader::ResetForTests();
        engine::Debug::Clear();
    }

    static engine::Engine& engine() { return engine::Engine::Instance(); }

    static bool LoggedError(const std::string& part) {
        for (const auto& e : engine::Debug::Entries()) {
            if ((e.kind == engine::LogKind::Error || e.kind == engine::LogKind::Exception) &&
                e.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

}  // namespace tavor::testing
