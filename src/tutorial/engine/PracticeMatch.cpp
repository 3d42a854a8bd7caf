#include "tutorial/engine/PracticeMatch.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

proto::UserMatchingRes BuildPracticeMatch(const PracticePlayer& me, const std::string& opponentName) {
    proto::UserMatchingRes res;
    proto::MatchingInfo& mine = (*res.mutable_matchingusermap())[0];
    mine.set_userno(me.userNo);
    mine.set_nickname(me.nickname);
    mine.set_mmrpoints(me.mmrPoints);
    mine.set_maxap(kPracticeMaxima);
    mine.set_maxsp(kPracticeMaxima);
    for (const proto::CharacterData& character : me.characters) {
        if (character.charactercode() == proto::CHARACTER_CODE_NONE) continue;
        proto::CharacterData* card = mine.add_characterdata();
        card->set_charactercode(character.charactercode());
        card->set_charactercostumetype(character.charactercostumetype());
        card->set_rank(character.rank());
        card->set_rankupgauge(character.rankupgauge());
    }
    proto::MatchingInfo& opponent = (*res.mutable_matchingusermap())[1];
    opponent.set_userno(kPracticeOpponentUserNo);
    opponent.set_nickname(opponentName);
    opponent.set_mmrpoints(kPracticeMaxima);
    opponent.set_maxap(kPracticeMaxima);
    opponent.set_maxsp(kPracticeMaxima);
    proto::CharacterData* card = opponent.add_characterdata();
    card->set_charactercode(static_cast<proto::CharacterCode>(kPracticeOpponentCharacter));
    card->set_charactercostumetype(static_cast<proto::CharacterCostumeType>(0));
    card->set_rank(1);
    card->set_rankupgauge(0);
    return res;
}

}  // namespace tavor
