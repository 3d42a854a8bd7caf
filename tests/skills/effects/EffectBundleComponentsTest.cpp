// The effect components of bundle templates: the engine parts and the pooled
// kinds built from their JSON settings, and the settings they refuse.
#include "skills/effects/EffectBundleComponents.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <utility>

#include "assets/bundle/AssetBundle.h"
#include "engine/ui/Image.h"
#include "skills/effects/EffectFixture.h"

namespace tavor {
namespace {

using testing::EffectTest;

// The default "{}" stands for a component without settings, as opposed to text that is no JSON
// object, which is refused.
BundleComponent Part(std::string type, std::string settings = "{}") { return {std::move(type), std::move(settings)}; }

BundleTemplateNode Node(std::string name, std::vector<BundleComponent> components,
                        std::vector<BundleTemplateNode> children = {}) {
    BundleTemplateNode node;
    node.name = std::move(name);
    node.children = std::move(children);
    node.components = std::move(components);
    return node;
}

class EffectBundleComponentsTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        // Comes after the base SetUp, which resets the engine, and before any bundle is loaded. It
        // runs for each test, so registering must bear repetition.
        RegisterEffectBundleComponents();
    }

    // A copy of the bundle's one template, as a pool makes it.
    engine::GameObject* Copy(BundleTemplateNode root) {
        // Copied first because `root` is moved into the bundle content, after which its own name
        // can no longer be relied on for the load.
        const std::string name = root.name;
        // A second Copy in one test replaces the bundle, so finish checking the first copy before
        // making another. Every bundle also holds an "icon" sprite for nodes that want a picture.
        bundle = std::make_unique<AssetBundle>(
            "poolableeffect.test",
            AssetBundleContent{{{name, std::move(root)}, {"icon", BundleSprite{8, 8}}}});
        engine::GameObject* proto = bundle->LoadAsset<engine::GameObject*>(name);
        // Null when the template did not load; tests assert on this before they look inside.
        return proto != nullptr ? engine().Instantiate(*proto) : nullptr;
    }

    // Counts error entries containing `part`. SetUp clears the log, so the number covers the
    // current test only.
    static int Errors(const std::string& part) {
        int n = 0;
        for (const auto& entry : engine::Debug::Entries()) {
            n += entry.kind == engine::LogKind::Error && entry.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Held by the fixture so that the bundle stays loaded while the test examines the copy.
    std::unique_ptr<AssetBundle> bundle;
};

// The root's pooled particle names the system, the trail child and the
// picture below it; the copy's references point into the copy.
TEST_F(EffectBundleComponentsTest, APooledParticleTakesTheSystemAndChildrenItNamesBelowIt) {
    // Paths such as "Body/Fx" start at the node that carries the component, here the root.
    engine::GameObject* copy = Copy(Node(
        "PT_VIRUS_BREAK",
        {Part("PoolableParticle",
              R"({"particleSystem": "Body/Fx", "overrideDuration": true, "duration": 0.75, "objActive": "Trail",
                  "changeImg": "Body/Icon"})")},
        {Node("Body", {}, {Node("Fx", {Part("ParticleSystem", R"({"duration": 2, "loop": false, "startLifetime": 0.5})")}),
                           [] {
                               // Node() takes no sprite, so it is added here. No Image part is
                               // listed either: the sprite alone must give the node the image that
                               // `changeImg` finds.
                               BundleTemplateNode n = Node("Icon", {});
                               n.sprite = "icon";
                               return n;
                           }()}),
         Node("Trail", {})}));
    ASSERT_NE(copy, nullptr);
    auto* effect = copy->GetComponent<PoolableParticle>();
    ASSERT_NE(effect, nullptr) << "built after the system below it";
    engine::Transform* fx = copy->transform().Find("Body/Fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(effect->ParticleSystem(), fx->gameObject().GetComponent<engine::ParticleSystem>());
    // The system's own 2 and the effect's override of 0.75 differ on purpose, so a value written
    // to the wrong one of the two would show.
    EXPECT_EQ(effect->ParticleSystem()->main.duration, 2.0);
    EXPECT_FALSE(effect->ParticleSystem()->main.loop);
    EXPECT_FLOAT_EQ(effect->ParticleSystem()->main.startLifetime, 0.5f);
    // The settings do not mention playOnAwake; the built system must still not start by itself.
    EXPECT_FALSE(effect->ParticleSystem()->main.playOnAwake);
    EXPECT_TRUE(effect->overrideDuration);
    EXPECT_FLOAT_EQ(effect->duration, 0.75f);
    EXPECT_EQ(effect->objActive.Get(), &copy->transform().Find("Trail")->gameObject());
    EXPECT_EQ(effect->changeImg.Get(), copy->transform().Find("Body/Icon")->gameObject().GetComponent<engine::Image>());
    EXPECT_EQ(Errors("bundle"), 0);
}

// Neither pooled part has settings here: each takes the Animation or Animator on its own node. The
// "NoAnimation" row below shows the refusal when there is none.
TEST_F(EffectBundleComponentsTest, AnAnimationAndAnAnimatorOnTheirOwnNodeArePooledWithThem) {
    engine::GameObject* animated = Copy(Node(
        "AN_ANI_BRICK_BREAK", {Part("Animation", R"({"clip": "Break", "length": 0.4})"), Part("PoolableAnimation")}));
    ASSERT_NE(animated, nullptr);
    auto* animation = animated->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->clip(), nullptr);
    EXPECT_EQ(animation->clip()->name, "Break");
    EXPECT_DOUBLE_EQ(animation->clip()->length, 0.4);
    // Not in the settings either; the clip must not start just because the copy becomes active.
    EXPECT_FALSE(animation->playAutomatically);
    ASSERT_NE(animated->GetComponent<PoolableAnimation>(), nullptr);
    EXPECT_EQ(animated->GetComponent<PoolableAnimation>()->_animation.Get(), animation);

    // Replaces the first bundle, which is fine because `animated` is not used any more.
    engine::GameObject* animator = Copy(Node(
        "AT_ANI_HIDDEN_COIN_FIND",
        {Part("Animator", R"({"states": [{"name": "Play", "length": 1}]})"), Part("PoolableAnimator")}));
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->GetComponent<PoolableAnimator>(), nullptr);
    EXPECT_EQ(animator->GetComponent<PoolableAnimator>()->_animator.Get(), animator->GetComponent<engine::Animator>());
    EXPECT_EQ(Errors("bundle"), 0);
}

struct Refusal {
    const char* name;
    const char* type;
    const char* settings;
    const char* said;  // part of the logged problem
    // googletest finds this by argument lookup and prints the row's name in place of its raw
    // bytes.
    friend void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }
};

// Joins the bundle helpers with the parameter, so that TEST_P bodies can use both Copy and
// GetParam.
class EffectBundleRefusal : public EffectBundleComponentsTest, public ::testing::WithParamInterface<Refusal> {};

// A refused component is logged with what is wrong and left out; the
// template still loads.
TEST_P(EffectBundleRefusal, IsLoggedAndLeftOut) {
    const Refusal& row = GetParam();
    BundleTemplateNode child = Node("Child", {});
    // The node has a valid particle system, so a refused PoolableParticle is down to its settings.
    // "Child" is a bare node, there for the rows that name a node lacking the wanted component.
    engine::GameObject* copy = Copy(Node("Fx", {Part("ParticleSystem"), Part(row.type, row.settings)}, {child}));
    ASSERT_NE(copy, nullptr);
    // The count must be exactly one: a refusal is neither swallowed nor reported twice.
    EXPECT_EQ(Errors(std::string("component ") + row.type + ": "), 1);
    EXPECT_EQ(Errors(row.said), 1) << "wanted: " << row.said;
    // The same three checks serve all rows; for a kind the row does not ask for they hold anyway.
    EXPECT_EQ(copy->GetComponent<PoolableParticle>(), nullptr);
    EXPECT_EQ(copy->GetComponent<PoolableAnimation>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::Animation>(), nullptr);
}

// The row names become test names, so they must be unique and free of spaces. The two Animation
// rows tell a missing length from a length of 0, and each has its own message.
INSTANTIATE_TEST_SUITE_P(
    Settings, EffectBundleRefusal,
    ::testing::Values(Refusal{"NotAnObject", "PoolableParticle", "[1]", "not a JSON object"},
                      Refusal{"UnknownMember", "PoolableParticle", R"({"durations": 1})", "\"durations\" is not a member"},
                      Refusal{"TextDuration", "PoolableParticle", R"({"duration": "1"})", "\"duration\" is not a number"},
                      Refusal{"NegativeDuration", "PoolableParticle", R"({"duration": -1})", "\"duration\" lies outside"},
                      Refusal{"FlagAsNumber", "PoolableParticle", R"({"overrideDuration": 1})", "is not true or false"},
                      Refusal{"MissingNode", "PoolableParticle", R"({"objActive": "Gone"})", "names no node \"Gone\""},
                      Refusal{"NodeWithoutSystem", "PoolableParticle", R"({"particleSystem": "Child"})",
                              "finds no"},
                      Refusal{"PictureWithoutImage", "PoolableParticle", R"({"changeImg": "Child"})",
                              "\"changeImg\" names a node without an image"},
                      Refusal{"NoAnimation", "PoolableAnimation", "{}", "\"animation\" finds no"},
                      Refusal{"AnimationWithoutLength", "Animation", "{}", "needs \"length\""},
                      Refusal{"AnimationOfNoLength", "Animation", R"({"length": 0})", "\"length\" is not above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
