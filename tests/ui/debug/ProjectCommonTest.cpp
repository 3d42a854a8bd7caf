/*
 * Adds ProjectCommon twice and checks that the second replaces the first in CommonInst::_inst and
 * destroys the first one's object before a frame has run.
 */
#include "ui/debug/ProjectCommon.h"

#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace tavor::test {
namespace {

class ProjectCommonTest : public UiFixture {
protected:
    void TearDown() override {
        // _inst outlives a single test, so it is emptied here for the next one.
        CommonInst::_inst.Reset();
        UiFixture::TearDown();
    }
};

TEST_F(ProjectCommonTest, TheNewestInstanceWinsAndTheEarlierObjectIsGoneAtOnce) {
    engine::GameObject* first = engine::GameObject::Create("first");
    auto* a = first->AddComponent<ProjectCommon>();
    EXPECT_EQ(CommonInst::_inst.Get(), a);
    engine::Ref<engine::GameObject> firstRef(first);
    auto* b = engine::GameObject::Create("second")->AddComponent<ProjectCommon>();
    EXPECT_EQ(CommonInst::_inst.Get(), b);
    EXPECT_FALSE(firstRef) << "destroyed without waiting for the frame's end";
}

}  // namespace
}  // namespace tavor::test
