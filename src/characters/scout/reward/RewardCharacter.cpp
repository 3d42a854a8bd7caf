/*
 * Shows a received character in three stages: the old state is read from the player data, the rank
 * gauge is animated towards the record, and the record is then stored. SetResultCharacter does all
 * of this in one call, while the gauge's end arrives later through a tween subscription that leads
 * to OnGaugeFilled. That late step works from `_record` and `_rankUp`, kept from the call, because
 * the player data may already hold the new values by then. Widgets are mostly null-checked, so a
 * layout lacking some of them still works.
 */
#include "characters/scout/reward/RewardCharacter.h"

#include <string>

#include "characters/list/CharListScrollerData.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

void ShowObject(engine::GameObject* go, bool on) { MonoBehaviourUI::SetObjectActive(go, on); }

// Takes a component rather than its object, because the object can only be reached through a
// component that is not null.
template <class T>
void ShowComponentObject(T* component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

void Restart(engine::TweenComponent* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

// The range and duration are set before the restart, so the new run starts from them and not from
// those of an earlier fade.
void Fade(engine::TweenAlpha* tween, float from, float to, double seconds) {
    if (!tween) return;
    tween->from = from;
    tween->to = to;
    tween->duration = seconds;
    Restart(tween);
}

// The index is not range-checked: it must be 0 or 1, which is all that `_characterType` ever
// holds.
void SetSprite(engine::Image* image, const std::array<engine::Sprite, 2>& table, int index) {
    if (image) image->sprite = table[static_cast<std::size_t>(index)];
}

}  // namespace

float TweenImageFill::Read() const {
    const auto* image = GetComponent<engine::Image>();
    return image ? image->fillAmount() : 0.0f;
}

void TweenImageFill::Write(const float& value) {
    if (auto* image = GetComponent<engine::Image>()) image->SetFillAmount(value);
}

// Every pointer to a widget or object needs its line here, so that a copied view drives its own
// children. The sprite tables are values and need no remapping.
void RewardCharacter::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgRank = Remap(map, imgRank);
    textRankValue = Remap(map, textRankValue);
    imgRankGauge = Remap(map, imgRankGauge);
    imgRankGaugeLight = Remap(map, imgRankGaugeLight);
    imgRankGaugeMask = Remap(map, imgRankGaugeMask);
    tifRankGauge = Remap(map, tifRankGauge);
    tifRankGaugeLight = Remap(map, tifRankGaugeLight);
    tifRankGaugeMask = Remap(map, tifRankGaugeMask);
    taRankGaugeLight = Remap(map, taRankGaugeLight);
    taBarEff = Remap(map, taBarEff);
    tpBarEff = Remap(map, tpBarEff);
    particleRewardGaugeEff = Remap(map, particleRewardGaugeEff);
    tpRewardGaugeEff = Remap(map, tpRewardGaugeEff);
    particleRankUpGauge = Remap(map, particleRankUpGauge);
    goBlurRankup = Remap(map, goBlurRankup);
    goEfRankup = Remap(map, goEfRankup);
    goRankupArrow = Remap(map, goRankupArrow);
    rtEfRankUpArrow = Remap(map, rtEfRankUpArrow);
    for (auto*& arrow : rtImgArrow) arrow = Remap(map, arrow);
    textRankMax = Remap(map, textRankMax);
    textCharacterName = Remap(map, textCharacterName);
    animGetCharacter = Remap(map, animGetCharacter);
    particleBgEff = Remap(map, particleBgEff);
    goMainCharacterDeco = Remap(map, goMainCharacterDeco);
    mainCharacterRenderTexture = Remap(map, mainCharacterRenderTexture);
    subCharacter = Remap(map, subCharacter);
    goNormalEffect = Remap(map, goNormalEffect);
    goRareEffect = Remap(map, goRareEffect);
    goRareMark = Remap(map, goRareMark);
}

void RewardCharacter::OnDestroy() {
    // The subscribed callback captures `this`, so it must be gone before the view is.
    _diposeTween.subscription.Dispose();
    MonoBehaviourUI::OnDestroy();
}

// Must run before the gain reaches the player data: if the new rank and gauge were already stored,
// old and new would be equal and the gauge would have nothing to run. With `got` false the same
// display is built, but without the sound and without writing anything.
void RewardCharacter::SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) {
    const ScoutViewServices& s = ScoutViewServices::Get();
    GlobalMyInfo* my = s.myInfo ? s.myInfo() : nullptr;
    for (engine::GameObject* effect : {particleRankUpGauge, particleRewardGaugeEff, goBlurRankup, goEfRankup,
                                       goRankupArrow}) {
        // The view can be shown repeatedly, so effects left on by the previous character are
        // cleared first.
        ShowObject(effect, false);
    }
    const GlobalMyInfo::CharacterData::Info* held = my ? my->GetCharacterInfo(record.code) : nullptr;
    if (record.costume != proto::COSTUME_TYPE_NONE && got && my && held) {
        // Only the costume changes here. The held rank and gauge are written back as they were, so
        // the comparison below still sees the old state. The entry is then looked up again instead
        // of relying on the pointer from before the write.
        my->SetCharacterProgress(record.code, held->data.rank(), held->data.rankupgauge(), record.costume);
        held = my->GetCharacterInfo(record.code);
    }
    ShowObject(textRankMax, false);
    for (TweenImageFill* fill : {tifRankGauge, tifRankGaugeLight, tifRankGaugeMask}) {
        // Stops a fill still running from the last showing, which would otherwise overwrite the
        // fixed fills of the new and full-gauge cases.
        if (fill) fill->SetEnabled(false);
    }
    _record = record;
    _characterType = IsDoctorCode(record.code) ? 0 : 1;
    gameObject().SetActive(true);
    // The animator rests until Fire enables it, which happens at once for a new character and at
    // the end of the gauge for a rank-up.
    if (animGetCharacter) animGetCharacter->SetEnabled(false);
    ShowObject(particleBgEff, true);
    ShowObject(goMainCharacterDeco, false);

    // Copied into locals because the player data is overwritten further down. A character not held
    // counts as rank 0 with gauge 0.
    const std::int32_t oldRank = held ? held->data.rank() : 0;
    const std::int32_t oldGauge = held ? held->data.rankupgauge() : 0;
    const GlobalMaster* master = s.master ? s.master() : nullptr;
    const auto* row = master ? master->GetRankUpData(record.code, oldRank) : nullptr;
    // An old rank without a row counts as the last one: nothing to fill.
    const std::int32_t rowGauge = row ? row->gauge() : 0;
    _rankUp = false;
    if (isNew) {
        Fire("new");
        if (textRankValue) textRankValue->text = std::to_string(record.rank);
        SetFills(0.0f);
    } else {
        _rankUp = oldRank != record.rank;
        if (_rankUp) PlaceArrows();
        // On a rank-up the goal is the whole row, so the bar ends exactly full. With a row gauge
        // of 50 and an old gauge of 30, a rank-up runs from 0.6 to 1.0, while a new gauge of 40
        // without a rank-up runs from 0.6 to 0.8.
        const std::int32_t goal = _rankUp ? rowGauge : record.rankUpGauge;
        // The old rank stays on the label until OnGaugeFilled replaces it.
        if (textRankValue) textRankValue->text = std::to_string(oldRank);
        if (rowGauge != 0) {
            ShowGaugeDirection(oldGauge, goal, rowGauge);
        } else {
            SetFills(1.0f);
        }
    }

    const auto sound = [&s](std::string_view key) {
        s.sounds.Effect(kSoundGroup, key);
    };
    if (_characterType == 1) {
        if (got) sound("Get_Sub");
        ShowObject(mainCharacterRenderTexture, false);
        ShowObject(goNormalEffect, true);
        ShowObject(goRareEffect, false);
        ShowObject(goRareMark, false);
        ShowComponentObject(subCharacter, true);
        if (subCharacter && s.characterNormal) {
            // The picture arrives through a callback, so the previous character's sprite is
            // cleared meanwhile. The Ref lets the callback find out that the image has been
            // destroyed.
            subCharacter->sprite = {};
            s.characterNormal(record.code, [image = engine::Ref<engine::Image>(subCharacter)](engine::Sprite sprite) {
                if (engine::Image* target = image.Get()) target->sprite = std::move(sprite);
            });
        }
        if (s.deactivateMainCharacter) s.deactivateMainCharacter();
    } else {
        // On a rank-up the decoration stays hidden, as it was set above.
        if (!_rankUp) ShowObject(goMainCharacterDeco, true);
        const bool rare = record.costume != proto::COSTUME_TYPE_NONE;
        if (got) sound(rare ? "Get_Main_Rare" : "Get_Main");
        ShowObject(goNormalEffect, !rare);
        ShowObject(goRareEffect, rare);
        ShowObject(goRareMark, rare);
        ShowComponentObject(subCharacter, false);
        if (s.showMainCharacter) s.showMainCharacter(record.code, record.costume);
        ShowObject(mainCharacterRenderTexture, true);
    }

    // Comes after every read of the old state; any earlier and the rank-up would go unnoticed.
    if (got && my) my->SetCharacterProgress(record.code, record.rank, record.rankUpGauge, proto::COSTUME_TYPE_NONE);

    SetSprite(imgRank, sprRank, _characterType);
    SetSprite(imgRankGauge, sprRankGauge, _characterType);
    SetSprite(imgRankGaugeLight, sprRankGaugeLights, _characterType);
    SetSprite(imgRankGaugeMask, sprRankGaugeLights, _characterType);
    if (textCharacterName) {
        textCharacterName->text =
            s.texts.Text(MS_FILE_TYPE::Glossary_Characters, reward_looks::CharacterNameLabel(record.code));
    }
}

void RewardCharacter::Fire(const char* trigger) {
    if (!animGetCharacter) return;
    animGetCharacter->SetEnabled(true);
    animGetCharacter->SetTrigger(trigger);
}

void RewardCharacter::SetFills(float value) {
    for (engine::Image* image : {imgRankGauge, imgRankGaugeLight, imgRankGaugeMask}) {
        if (image) image->SetFillAmount(value);
    }
}

void RewardCharacter::PlaceArrows() {
    const ScoutViewServices& s = ScoutViewServices::Get();
    if (!s.sizeProperty) return;
    // Doctors have a size row each, while all assistants share the row of code 1.
    const auto row = s.sizeProperty(_characterType == 0 ? _record.code : static_cast<proto::CharacterCode>(1));
    if (!row) return;
    if (rtEfRankUpArrow) rtEfRankUpArrow->anchoredPosition.y = row->EF_RankUp_Arrow_Y;
    const float xs[3] = {row->IMG_Arrow_01_X, row->IMG_Arrow_02_X, row->IMG_Arrow_03_X};
    for (std::size_t i = 0; i < rtImgArrow.size(); ++i) {
        if (rtImgArrow[i]) rtImgArrow[i]->anchoredPosition.x = xs[i];
    }
}

// `max` is the divisor and must not be 0; the caller checks this. The casts keep the fractions,
// which integer division would drop.
void RewardCharacter::ShowGaugeDirection(std::int32_t cur, std::int32_t goal, std::int32_t max) {
    const float from = static_cast<float>(cur) / static_cast<float>(max);
    const float to = static_cast<float>(goal) / static_cast<float>(max);
    for (TweenImageFill* fill : {tifRankGauge, tifRankGaugeLight, tifRankGaugeMask}) {
        if (!fill) continue;
        fill->from = from;
        fill->to = to;
        Restart(fill);
    }
    Fade(taRankGaugeLight, 0.0f, 1.0f, 0.15);
    Fade(taBarEff, 0.0f, 1.0f, 0.15);
    Restart(tpBarEff);
    // The particle travels only when the gauge really moves.
    if (cur != goal && imgRankGauge) {
        ShowObject(particleRewardGaugeEff, true);
        if (tpRewardGaugeEff) {
            const auto* rect = imgRankGauge->GetComponent<engine::RectTransform>();
            const engine::Vector2 at = rect ? rect->anchoredPosition : engine::Vector2{};
            const float width = rect ? rect->sizeDelta.x : 0.0f;
            const float z = imgRankGauge->transform().localPosition.z;
            // The particle follows the edge of the fill, measured from the gauge's anchored x.
            // With a width of 200 and a run from 0.6 to 0.8 it goes from x + 120 to x + 160.
            tpRewardGaugeEff->from = {at.x + from * width, at.y - 2.0f, z};
            tpRewardGaugeEff->to = {at.x + to * width, at.y - 2.0f, z};
            Restart(tpRewardGaugeEff);
        }
    }
    SetFills(from);
    // Dropping the earlier subscription first keeps a second showing from handling one gauge end
    // twice. Only the main fill is subscribed, since the three run over the same range.
    _diposeTween.subscription.Dispose();
    if (tifRankGauge) _diposeTween.subscription = tifRankGauge->onFinished.Subscribe([this] { OnGaugeFilled(); });
}

void RewardCharacter::OnGaugeFilled() {
    // A run that stops short of full, such as one ending at 0.8, skips this block and only fades
    // the glow out.
    if (imgRankGauge && imgRankGauge->fillAmount() >= 1.0f) {
        if (_rankUp) Fire("rankup");
        // At the top rank the bar stays full beside the max label; at lower ranks it empties for
        // the next rank.
        if (_record.rank == kTopRank) {
            ShowObject(textRankMax, true);
        } else {
            const ScoutViewServices& s = ScoutViewServices::Get();
            s.sounds.Effect(kSoundGroup, "Rank_Up");
            SetFills(0.0f);
        }
        if (textRankValue) textRankValue->text = std::to_string(_record.rank);
    }
    // Mirrors the fade-in made at the start of the run, but slower: 0.35 against 0.15 seconds.
    Fade(taRankGaugeLight, 1.0f, 0.0f, 0.35);
    Fade(taBarEff, 1.0f, 0.0f, 0.35);
}

}  // namespace tavor
