/*
 * Shows what a completed round gave and illustrates it with either a built-in picture or a
 * character loaded by name. Text, slots and picture are all derived from the opening arguments;
 * nothing is granted here, and the character is placed by a separate task.
 */
#include "events/stage/PopupEventStageRoundReward.h"

#include <string>

#include "ui/popup/PopupManager.h"

namespace tavor {

void PopupEventStageRoundReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    if (_description && _services)
        _description->text =
            _services->texts.Text(MS_FILE_TYPE::Popup_EventStage, "EventStage_Clear_Desc_" + std::to_string(args->Round));
    // Visits every slot, so those left over from a longer list are hidden again; items beyond the
    // last slot are not shown.
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        const bool used = i < args->RewardItems.size();
        _rewards[i].SetShown(used);
        if (used) _rewards[i].SetReward(args->RewardItems[i]);
    }
    if (args->Round == 1) {
        SetObjectActive(_virus, true);
    } else {
        SetObjectActive(_virus, false);
        // The name joins event and round: "Foo" and round 2 give "Foo_Result_2". Without a bundle
        // lookup, the bundle name is passed on empty.
        const std::string asset = args->EventName + "_Result_" + std::to_string(args->Round);
        const std::string bundle = _services && _services->downloadableBundleOf ? _services->downloadableBundleOf(asset)
                                                                                : std::string();
        // The order passed for the character is 20 below the popup's own.
        StartTask(PlaceLoadedTemplate(_services, asset, bundle, _characterHolder,
                                      PopupManager::SortingOrderOf(gameObject()) - 20));
    }
    if (_services) _services->sounds.Effect("SOUND_COMMON", "Get_item");
}

void PopupEventStageRoundReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _description = Remap(map, _description);
    _virus = Remap(map, _virus);
    _characterHolder = Remap(map, _characterHolder);
    for (EventStageRewardSlot& slot : _rewards) slot.Remap(map);
}

}  // namespace tavor
