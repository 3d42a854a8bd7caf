#pragma once
// The link-platform-account popup as its openers see it: the message variant
// it opens with and, once closed, the outcome of the attempt. Its screens
// (the link and switch flow) belong to the account screens; the outcome is
// set there before the popup closes.
//
// Threading: main thread only.
#include <cstdint>

#include "ui/popup/PopupBase.h"

namespace tavor {

enum class EHalvernLoginResult : std::int32_t { None = 0, Switched = 1, Linked = 2 };

class PopupLinkHalvern : public PopupBase {
public:
    enum class EMessageType : std::int32_t { Tutorial = 0, SaveDataProtection = 1, HalvernLink = 2, ChangeAvvo = 3 };
    struct Args {
        EMessageType message = EMessageType::HalvernLink;
    };

    // The outcome; None until the flow sets another.
    EHalvernLoginResult HalvernLoginResult = EHalvernLoginResult::None;
    // The variant of the last opening (HalvernLink without an argument).
    EMessageType MessageType() const { return _messageType; }

    void OnShow(const PopupParam& param) override {
        const Args* args = ParamAs<Args>(param);
        _messageType = args ? args->message : EMessageType::HalvernLink;
        HalvernLoginResult = EHalvernLoginResult::None;
    }

private:
    EMessageType _messageType = EMessageType::HalvernLink;
};

}  // namespace tavor
