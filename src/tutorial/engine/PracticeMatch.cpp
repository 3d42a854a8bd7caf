/*
 * Makes a matchmaking answer locally in two stages: PracticePlayerOf gathers the player's data,
 * and BuildPracticeMatch turns it into the two cards of the response. The second stage reads no
 * global data, so it can be fed a hand-filled PracticePlayer.
 */
#include "tutorial/engine/PracticeMatch.h"

#include "app/player/GlobalMyInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

PracticePlayer PracticePlayerOf(const GlobalMyInfo& info) {
    PracticePlayer me;
    me.userNo = info.UserNo();
    me.nickname = info.nickname.Value();
    me.mmrPoints = info.mmrPoints.Value();
    for (int slot = 0; slot < proto::SLOT_TYPE_MAX; ++slot) {
        const proto::CharacterData character =
            info.GetCharacter(proto::GAME_MODE_MULTI, static_cast<proto::CharacterSlotType>(slot));
        // Empty slots are dropped, so a position in the list is not a slot number.
        if (character.charactercode() != proto::CHARACTER_CODE_NONE) me.characters.push_back(character);
    }
    return me;
}

proto::UserMatchingRes BuildPracticeMatch(const PracticePlayer& me, const std::string& opponentName) {
    proto::UserMatchingRes res;
    proto::MatchingInfo& mine = (*res.mutable_matchingusermap())[0];
    mine.set_userno(me.userNo);
    mine.set_nickname(me.nickname);
    mine.set_mmrpoints(me.mmrPoints);
    mine.set_maxap(kPracticeMaxima);
    mine.set_maxsp(kPracticeMaxima);
    for (const proto::CharacterData& character : me.characters) {
        // Checked again because the caller may have filled the list without PracticePlayerOf.
        if (character.charactercode() == proto::CHARACTER_CODE_NONE) continue;
        proto::CharacterData* card = mine.add_characterdata();
        // Just these four fields are carried over; the rest of the owned record stays unset in the
        // answer.
        card->set_charactercode(character.charactercode());
        card->set_charactercostumetype(character.charactercostumetype());
        card->set_rank(character.rank());
        card->set_rankupgauge(character.rankupgauge());
    }
    proto::MatchingInfo& opponent = (*res.mutable_matchingusermap())[1];
    opponent.set_userno(kPracticeOpponentUserNo);
    opponent.set_nickname(opponentName);
    // The opponent's rating uses the same constant as its gauges, so changing kPracticeMaxima
    // moves all of them.
    opponent.set_mmrpoints(kPracticeMaxima);
    opponent.set_maxap(kPracticeMaxima);
    opponent.set_maxsp(kPracticeMaxima);
    proto::CharacterData* card = opponent.add_characterdata();
    card->set_charactercode(kPracticeOpponentCharacter);
    card->set_charactercostumetype(static_cast<proto::CharacterCostumeType>(0));
    card->set_rank(1);
    card->set_rankupgauge(0);
    return res;
}

}  // namespace tavor
