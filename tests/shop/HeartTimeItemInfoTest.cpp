/*
 * Checks the label that turns a remaining number of seconds into text: whole minutes below one
 * hour, whole hours from there on, with the font size changing at the same point and the colour
 * keeping its red, green and blue.
 */
#include "shop/screens/HeartTimeItemInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {
namespace {

TEST(HeartTimeItemInfoTest, MinutesBelowAnHourThenTotalHoursDaysIncluded) {
    engine::Engine::ResetForTests();
    auto* go = engine::GameObject::Create("HeartTimeItemInfo");
    auto* info = go->AddComponent<HeartTimeItemInfo>();
    info->txtTime = engine::GameObject::Create("Time", &go->transform())->AddComponent<engine::Text>();
    info->txtTime->color = {0.2f, 0.4f, 0.6f, 1.0f};
    struct Case {
        std::int32_t seconds;
        std::string text;
        int size;
    };
    // Both units round down: 25 * 3600 + 3 * 60 gives 25 h and drops the 3 minutes. Days are not
    // split off, so 49 * 3600 reads 49 h.
    for (const Case& c : {Case{0, "0 min", 18}, Case{3599, "59 min", 18}, Case{3600, "1 h", 23},
                          Case{25 * 3600 + 3 * 60, "25 h", 23}, Case{49 * 3600, "49 h", 23}}) {
        info->SetHeartTime(c.seconds, 0.5f);
        EXPECT_EQ(info->txtTime->text, c.text) << c.seconds;
        EXPECT_EQ(info->txtTime->fontSize, c.size) << c.seconds;
        EXPECT_EQ(HeartTimeItemInfo::GetHeartTimeFontSize(c.seconds), c.size);
    }
    EXPECT_FLOAT_EQ(info->txtTime->color.r, 0.2f);
    EXPECT_FLOAT_EQ(info->txtTime->color.g, 0.4f);
    EXPECT_FLOAT_EQ(info->txtTime->color.b, 0.6f);
    EXPECT_FLOAT_EQ(info->txtTime->color.a, 0.5f);
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor
