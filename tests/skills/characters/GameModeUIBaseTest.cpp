/*
 * Checks how widgets pick a colour or sprite by game mode, set directly with SetGameMode or
 * followed through a reactive property with SetReact. The mode serves as an index into the
 * widget's lists. Followed values are checked after a frame has run, direct calls at once.
 */
#include "skills/characters/GameModeUIBase.h"

#include <gtest/gtest.h>

#include "CharacterFixture.h"

namespace tavor::test {
namespace {

// The colours are listed in mode order: green at index 1 is for single, blue at index 2 for multi.
class GameModeUIBaseTest : public CharacterFixture {
protected:
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kBlue{0, 0, 1, 1};
};

TEST_F(GameModeUIBaseTest, ImageFollowsOnlyTheLastPropertyAndAppliesAChangeOnce) {
    engine::GameObject* go = engine::GameObject::Create("Frame");
    auto* image = go->AddComponent<engine::Image>();
    auto* widget = go->AddComponent<GameModeImage>();
    widget->colorData = {kRed, kGreen, kBlue};
    engine::ReactiveProperty<proto::GameMode> first{proto::GAME_MODE_NONE};
    engine::ReactiveProperty<proto::GameMode> second{proto::GAME_MODE_SINGLE};
    widget->SetReact(first.AsReadOnly());
    widget->SetReact(second.AsReadOnly());
    Frame();
    EXPECT_EQ(image->color, kGreen);
    first.SetValue(proto::GAME_MODE_MULTI);
    Frame();
    EXPECT_EQ(image->color, kGreen) << "the first property is no longer followed";
    second.SetValue(proto::GAME_MODE_MULTI);
    Frame();
    EXPECT_EQ(image->color, kBlue);
    // Painted over by hand so that a second application of the same mode would show as blue.
    image->color = kRed;
    second.SetValue(proto::GAME_MODE_MULTI);
    Frame();
    EXPECT_EQ(image->color, kRed) << "the same mode again changes nothing";
}

TEST_F(GameModeUIBaseTest, ListsShorterThanTheModeLeaveThatPartAlone) {
    engine::GameObject* go = engine::GameObject::Create("Frame");
    auto* image = go->AddComponent<engine::Image>();
    auto* widget = go->AddComponent<GameModeImage>();
    const engine::Sprite pictures[] = {engine::Sprite::Create("none"), engine::Sprite::Create("single"),
                                       engine::Sprite::Create("multi")};
    // Multi needs index 2, but only two colours are given, so the colour stays while the three
    // sprites still supply "multi".
    widget->colorData = {kRed, kGreen};
    widget->spriteData = {pictures[0], pictures[1], pictures[2]};
    image->color = kBlue;
    widget->SetGameMode(proto::GAME_MODE_MULTI);
    EXPECT_EQ(image->color, kBlue);
    EXPECT_EQ(image->sprite.name(), "multi");
    // This mode lies past the end of both lists, so the last sprite stays.
    widget->SetGameMode(proto::GAME_MODE_MAX);
    EXPECT_EQ(image->sprite.name(), "multi");

    auto* text = go->AddComponent<engine::Text>();
    auto* title = go->AddComponent<GameModeText>();
    title->colorData = {kRed, kGreen, kBlue};
    title->SetGameMode(proto::GAME_MODE_SINGLE);
    EXPECT_EQ(text->color, kGreen);

    // Without a text of its own, nothing happens.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* orphan = bare->AddComponent<GameModeText>();
    // One colour is given for the first mode, so it is the missing text and not a short list that
    // leaves nothing to do.
    orphan->colorData = {kRed};
    orphan->SetGameMode(proto::GAME_MODE_NONE);
    EXPECT_FALSE(orphan->text);
}

TEST_F(GameModeUIBaseTest, TheBaseOperationsEndFollowingAndApplyNothing) {
    engine::GameObject* go = engine::GameObject::Create("Frame");
    auto* image = go->AddComponent<engine::Image>();
    auto* widget = go->AddComponent<GameModeImage>();
    widget->colorData = {kRed, kGreen, kBlue};
    engine::ReactiveProperty<proto::GameMode> mode{proto::GAME_MODE_SINGLE};
    widget->SetReact(mode.AsReadOnly());
    Frame();
    EXPECT_EQ(image->color, kGreen);
    GameModeUIBase& base = *widget;
    // The qualified call bypasses the override and runs the base version, which must not touch the
    // image.
    base.GameModeUIBase::SetGameMode(proto::GAME_MODE_MULTI);
    EXPECT_EQ(image->color, kGreen);
    // The base version ends the following that the widget began above and starts none of its own,
    // so the later change to multi leaves the image green.
    base.GameModeUIBase::SetReact(mode.AsReadOnly());
    EXPECT_FALSE(widget->IsFollowing());
    mode.SetValue(proto::GAME_MODE_MULTI);
    Frame();
    EXPECT_EQ(image->color, kGreen);
}

}  // namespace
}  // namespace tavor::test
