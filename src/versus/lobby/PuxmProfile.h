#pragma once
// A profile card: nickname, worn badge and thumbnail. The player's own
// card (`MyInfo`) fills itself from the player data; another player's is
// filled element by element. A missing icon is passed over.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxmProfile : public MonoBehaviourUI {
public:
    enum class ProfileType { MyInfo = 0, OtherInfo = 1 };

    // The player's own card as the player data holds it.
    struct MyCard {
        std::string nickname;
        std::optional<proto::UserBadgeData> badge;  // the worn one
        std::string thumbnail;
    };
    void SetMyCardSource(std::function<MyCard()> source) { _myCard = std::move(source); }

    void SetUserInfo();
    void SetData(const std::string& nickname);
    void SetBadgeIcon(const proto::UserBadgeData* badge);
    void SetThumbnail(const std::string& thumbnail);

    ProfileType profileType = ProfileType::MyInfo;
    engine::Ref<engine::Text> textUserName;
    engine::Ref<ProfileIcon> profileIcon;

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::function<MyCard()> _myCard;
};

}  // namespace tavor
