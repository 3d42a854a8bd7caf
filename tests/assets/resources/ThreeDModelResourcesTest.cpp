/*
 * Checks how ThreeDModelResources gathers materials for a model number and a second index: it
 * takes names numbered from 1 until one is missing and keeps the list it found for that pair. The
 * test registers materials through AddMaterial and compares the names that come back. The engine
 * is a shared instance, so it is reset before and after.
 */
#include "assets/resources/ThreeDModelResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace tavor {
namespace {

class ThreeDModelResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // The name is both the path below the prefix and the material's own name, so Names can show
    // which assets were picked.
    void AddMaterial(const std::string& name) {
        engine::Engine::Instance().resources().AddAsset("Prefabs/3DCharacters/Materials/" + name,
                                                        engine::Material::Create("Toon", name));
    }
    static std::vector<std::string> Names(const std::vector<engine::Material>& materials) {
        std::vector<std::string> out;
        for (const auto& m : materials) out.push_back(m.name());
        return out;
    }
};

TEST_F(ThreeDModelResourcesTest, MaterialsAreNumberedFromOneUpToTheFirstGapAndKept) {
    AddMaterial("dr02/Dr02_Normal_1");
    AddMaterial("dr02/Dr02_Normal_2");
    AddMaterial("dr02/Dr02_Normal_4");  // after the gap: not read
    AddMaterial("dr02/Dr02_Rare_1");
    auto* models = engine::Engine::Instance().CreateObject("Models")->AddComponent<ThreeDModelResources>();
    EXPECT_EQ(Names(models->GetModelMaterials(2, 0)),
              (std::vector<std::string>{"dr02/Dr02_Normal_1", "dr02/Dr02_Normal_2"}));
    // The second index selects the name family: 0 reads Dr02_Normal_, 1 reads Dr02_Rare_.
    EXPECT_EQ(Names(models->GetModelMaterials(2, 1)), (std::vector<std::string>{"dr02/Dr02_Rare_1"}));
    EXPECT_TRUE(models->GetModelMaterials(3, 0).empty());
    // Memoised: materials added later are not seen, the empty answer included.
    AddMaterial("dr02/Dr02_Normal_3");
    AddMaterial("dr03/Dr03_Normal_1");
    EXPECT_EQ(models->GetModelMaterials(2, 0).size(), 2u);
    EXPECT_TRUE(models->GetModelMaterials(3, 0).empty());
}

}  // namespace
}  // namespace tavor
