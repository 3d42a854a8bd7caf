#pragma once
// A fresh engine with the shipped piece templates and empty piece pools.
#include <gtest/gtest.h>

#include <string>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "board/pieces/PuxGameBaseObj.h"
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

    // Takes views of the type until the wanted one comes back (an idle list
    // hands out its oldest entry first); none after a bounded number.
    static PuxGameBaseObj* TakeUntil(proto::BlockType type, const PuxGameBaseObj* wanted) {
        for (int i = 0; i < 16; ++i) {
            PuxGameBaseObj* got = PuxGameBlockResource::GetBlockObject(type);
            if (got == wanted) return got;
        }
        return nullptr;
    }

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
