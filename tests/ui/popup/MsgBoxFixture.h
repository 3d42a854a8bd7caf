#pragma once
// A popup-stack fixture with message and error box templates and the text
// service: the tests of the boxes and of the layers that open them.
#include <string>
#include <type_traits>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/TextFixture.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"

namespace tavor::test {

// Texts start empty (add them with AddBuiltInMessages); the error texts come
// from `errorTexts`; the restart hook counts into `restarts`.
class MsgBoxFixture : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        Localization::Destroy();
        InstallBuiltInTextSet();
        Error::SetTextLookup(&errorTexts);
        hooks.push_back(PopupHooks::restartGame.Install([this] { ++restarts; }));
    }
    void TearDown() override {
        Error::SetTextLookup(nullptr);
        Localization::Destroy();
        SetTextService(nullptr);
        PopupFixture::TearDown();
    }
    // The built-in template of box class T.
    template <class T>
    void Register() {
        RegisterBoxTemplate<T>(engine().resources());
    }

    MapErrorTexts errorTexts;
    int restarts = 0;
};

}  // namespace tavor::test
