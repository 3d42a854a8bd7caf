/*
 * Fills one player's card from the matched users in the play session and, for the player's own
 * side, from the player data. SetUserData drives it: it leaves the searching look, reads the
 * side's characters into _characters and hands each part of the card to a helper. The opponent is
 * user 1 of the session and the player user 0. The two popup openers later read _characters and
 * multiMainPlayerType, so a tap shows what the last fill stored.
 */
#include <string>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/lobby/AttackLineIcon.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

// Swaps the filled parts of the card against the searching objects as one block. Both assistant
// cards come on together here, so SetAssistantCard has to run afterwards to hide a slot that holds
// no character.
void PuxmMatchingUserData::SetSearching(bool isSearching) {
    SetObjectActive(objProfile, !isSearching);
    SetObjectActive(objGrade, !isSearching);
    if (engine::Image* icon = imgAtkLine.Get()) SetObjectActive(&icon->gameObject(), !isSearching);
    for (const auto& card : subCharacterCard) {
        if (card) SetObjectActive(&card->gameObject(), !isSearching);
    }
    SetObjectActive(objSearching, isSearching);
    SetObjectActive(objBombBg, isSearching);
    for (const auto& background : objSubBg) SetObjectActive(background, isSearching);
}

// The tap is bound on the first fill: the views are set once the card is made.
void PuxmMatchingUserData::BindCharacterTap() {
    // A live subscription is kept, so filling the card again does not make one tap open the popup
    // twice. Without a button nothing is bound and the next fill tries again.
    if (!_characterTap.IsDisposed() || !btnClickCharacter) return;
    _characterTap = btnClickCharacter->onClick.Subscribe([this] { OpenPopupMainCharInfo(); });
}

void PuxmMatchingUserData::SetUserData(MULTI_PLAYER_TYPE type) {
    BindCharacterTap();
    // Stored before the helpers run, since SetAssistantCard and the popup openers read the side
    // from this field.
    multiMainPlayerType = type;
    SetSearching(false);
    const bool isEnemy = type == MULTI_PLAYER_TYPE::ENEMY;
    if (isEnemy && _services) _services->sounds.Effect(SOUND_GAME_PUXM::Match_Enemy_Thumbnail);
    GlobalPlayInfo* play = _services ? _services->play : nullptr;
    // Without a session the card has already left the searching look, but its characters, texts
    // and badge keep their previous values.
    if (play == nullptr) return;
    _characters = play->GetCharacterInfo_FromMulti(isEnemy ? 1 : 0);
    if (!_characters.empty()) {
        const CharacterInfo& doctor = _characters.front();
        const proto::CharacterCode code = doctor.characterCode.Value();
        if (_services->showModel) _services->showModel(type, code);
        if (engine::Text* text = grade.Get()) text->text = std::to_string(doctor.rank.Value());
        ShowAttackLineIcon(_services->master, code, sprAtkLine, imgAtkLine.Get());
    }
    for (std::size_t i = 0; i < subCharacterCard.size(); ++i) {
        // Slot 0 is the main character, so card i shows slot i + 1. With two characters, card 0
        // takes slot 1, while card 1 would need slot 2 and gets a default CharacterInfo instead of
        // a read past the end.
        const std::size_t slot = i + 1;
        SetAssistantCard(i, slot < _characters.size() ? _characters[slot] : CharacterInfo());
    }
    const UserData& user = play->User[isEnemy ? 1 : 0];
    std::string name;
    if (isEnemy) {
        if (engine::Text* text = point.Get()) text->text = NumberExtensions::ToLocalizedString(user.mmrPoints.Value());
        name = user.nickname.Value();
        SetBadge(&user.badge);
        if (!play->isFriendBattle && profileIcon) profileIcon->SetGameCharacterThumbnail(user.thumbnail);
    } else {
        const PlayerCard mine = _services->me ? _services->me() : PlayerCard();
        const bool gameScene = _services->scenes.CurrentScene() == SCENE_TYPE::PuxmGameScene;
        // The session's points count only in the game scene of a random match; a friend battle
        // shows the player data's points there too.
        const std::int32_t points = gameScene && !play->isFriendBattle ? user.mmrPoints.Value() : mine.mmrPoints;
        if (engine::Text* text = point.Get()) text->text = NumberExtensions::ToLocalizedString(points);
        name = mine.nickname;
        SetBadge(mine.badge ? &*mine.badge : nullptr);
        if (!play->isFriendBattle && profileIcon) profileIcon->SetGameCharacterThumbnail(mine.thumbnail);
    }
    // In a friend battle either side's picture comes from the session user, which is why both
    // branches above leave the thumbnail alone in that case.
    if (play->isFriendBattle) SetPicture(user);
    if (engine::Text* text = nickname.Get()) text->text = name;
}

void PuxmMatchingUserData::SetAssistantCard(std::size_t index, const CharacterInfo& character) {
    PuxGameCharacterCard* card = subCharacterCard[index].Get();
    const proto::CharacterCode code = character.characterCode.Value();
    const bool empty = code == proto::CHARACTER_CODE_NONE;
    // The background follows the slot even when no card view is set, hence the switch ahead of the
    // null check.
    SetObjectActive(objSubBg[index], empty);
    if (card == nullptr) return;
    SetObjectActive(&card->gameObject(), !empty);
    if (empty) return;
    proto::CharacterData data;
    data.set_charactercode(code);
    data.set_rank(character.rank.Value());
    const bool isPlayer = multiMainPlayerType == MULTI_PLAYER_TYPE::PLAYER;
    card->SetEquipSlotCard(false);
    const int assistant = static_cast<int>(index);
    card->SetCharacterCard(
        &data, false, proto::GAME_MODE_MULTI, [this, assistant] { OpenPopupCharInfo(assistant); }, isPlayer);
    card->Equip(true, false);
}

void PuxmMatchingUserData::SetBadge(const proto::UserBadgeData* badge) {
    const bool shown = badge != nullptr && badge->badgetype() != proto::BADGE_TYPE_NONE;
    SetObjectActive(goBadge, shown);
    SetObjectActive(badgeIcon, shown);
    // Kept as a copy because the pointer may lead into the PlayerCard local to SetUserData, which
    // is gone when that call ends.
    _shownBadge = shown ? std::optional<proto::UserBadgeData>(*badge) : std::nullopt;
}

void PuxmMatchingUserData::SetPicture(const UserData& user) {
    if (!profileIcon) return;
    const FriendshipType type = user.friendshipType;
    std::optional<std::string> url;
    if ((type == FriendshipType::ZINNET || type == FriendshipType::FACEBOOK) && _services &&
        _services->snsPictureUrl) {
        url = _services->snsPictureUrl(type, user.snsUserId);
    }
    // An empty address is treated like a missing one and falls back to the game thumbnail.
    if (url && !url->empty()) {
        profileIcon->SetSnsProfileThumbnail(*url);
    } else {
        profileIcon->SetGameCharacterThumbnail(user.thumbnail);
    }
}

void PuxmMatchingUserData::OpenPopupMainCharInfo() {
    if (multiMainPlayerType != MULTI_PLAYER_TYPE::ENEMY || _characters.empty() || !_services ||
        !_services->openCharInfo) {
        return;
    }
    _services->sounds.Effect(SOUND_COMMON::Click_1);
    MatchingCharInfoArgs args;
    args.isMain = true;
    args.characterCode = _characters.front().characterCode.Value();
    args.rank = _characters.front().rank.Value();
    _services->openCharInfo(args);
}

void PuxmMatchingUserData::OpenPopupCharInfo(int assistantIndex) {
    // Assistant index 1 means slot 2, so it needs at least three characters. An index of -1 would
    // wrap round to slot 0, the main character, which is why negative values are refused
    // separately below.
    const std::size_t slot = static_cast<std::size_t>(assistantIndex) + 1;
    if (multiMainPlayerType != MULTI_PLAYER_TYPE::ENEMY || assistantIndex < 0 || slot >= _characters.size() ||
        !_services || !_services->openCharInfo) {
        return;
    }
    _services->sounds.Effect(SOUND_COMMON::Click_1);
    MatchingCharInfoArgs args;
    args.isMain = false;
    args.characterCode = _characters[slot].characterCode.Value();
    args.rank = _characters[slot].rank.Value();
    _services->openCharInfo(args);
}

}  // namespace tavor
