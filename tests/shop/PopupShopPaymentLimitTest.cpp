// The yen store's age question on the real popup stack: the answer reaches
// the opener with the close, even though the popup is gone by then; a close
// without a touch answers nothing.
#include "shop/purchase/PopupShopPaymentLimit.h"

#include <gtest/gtest.h>

#include <optional>

#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using Target = PopupShopPaymentLimit::EUserTarget;

class PopupShopPaymentLimitTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupShopPaymentLimit>({"exit"}, [](PopupShopPaymentLimit& popup) {
            // The name given here is what the test looks up with Find, so the strings must match
            // those in its cases.
            auto button = [&popup](const char* name) {
                return engine::GameObject::Create(name, &popup.gameObject().transform())->AddComponent<engine::Button>();
            };
            popup.btnPaymentTargetKid = button("Under20");
            popup.btnPaymentTargetAdult = button("Adult");
        });
    }
    PopupShopPaymentLimit* Open() {
        // The loop opens the popup three times on one fixture, so the state of the last round has
        // to go first.
        answered = false;
        answer.reset();
        // A close without an answer and no close at all both leave answer empty; answered tells
        // the two apart.
        stack->Open<PopupShopPaymentLimit>({}, [this](PopupHandle& handle) {
            answered = true;
            answer = PopupShopPaymentLimit::AnswerOf(handle);
        });
        Frame(2);
        return Active<PopupShopPaymentLimit>();
    }

    bool answered = false;
    std::optional<Target> answer;
};

TEST_F(PopupShopPaymentLimitTest, TheTouchedAnswerComesWithTheCloseAndOtherClosesAnswerNothing) {
    struct Case {
        const char* button;
        std::optional<Target> answer;
    };
    // The touch on exit is the case without an answer: the popup closes and the callback runs, yet
    // the answer stays nullopt.
    for (const Case& c : {Case{"Adult", Target::Adult}, Case{"Under20", Target::Kid}, Case{"exit", std::nullopt}}) {
        PopupShopPaymentLimit* popup = Open();
        ASSERT_NE(popup, nullptr) << c.button;
        // The exit button is the one from the list given to RegisterPopup; the other two were made
        // in the fixture.
        engine::Transform* at = popup->transform().Find(c.button);
        ASSERT_NE(at, nullptr) << c.button;
        ASSERT_TRUE(at->gameObject().GetComponent<engine::Button>()->Click()) << c.button;
        Frame(3);
        EXPECT_TRUE(answered) << c.button;
        EXPECT_EQ(answer, c.answer) << c.button;
    }
}

}  // namespace
}  // namespace tavor
