/*
 * Passes sound calls on to a panel that is instantiated once, in Awake, and held by reference.
 * Each forwarding call resolves that reference anew and does nothing, or answers false, when it
 * gives null. Board sounds take one step more: the adapter looks up the singleton, then uses the
 * same manager methods, so the rules engine sees no difference between a missing manager and a
 * missing panel.
 */
#include "assets/sound/SoundManager.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

void SoundManager::Awake() {
    engine::GameObject* panel =
        engine::Engine::Instance().resources().Instantiate(SoundPanel::kTemplateName, &transform());
    SoundPanel* component = panel ? panel->GetComponent<SoundPanel>() : nullptr;
    // Reached both when no object was created and when the object lacks the component; returning
    // here leaves _soundPanel empty.
    if (component == nullptr) {
        engine::Debug::LogError("SoundManager: template " + std::string(SoundPanel::kTemplateName) +
                                " gives no SoundPanel; sounds stay silent");
        return;
    }
    _soundPanel = engine::Ref<SoundPanel>(component);
}

void SoundManager::PlaySound(const std::string& keyText, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType) {
    if (SoundPanel* panel = _soundPanel.Get()) panel->PlaySound(keyText, dataType, playType);
}

void SoundManager::Stop(SOUND_DATA_TYPE dataType) {
    if (SoundPanel* panel = _soundPanel.Get()) panel->Stop(dataType);
}

void SoundManager::Mute(bool mute) {
    if (SoundPanel* panel = _soundPanel.Get()) panel->Mute(mute);
}

void SoundManager::MuteBGM(bool mute) {
    if (SoundPanel* panel = _soundPanel.Get()) panel->MuteBGM(mute);
}

bool SoundManager::IsPlaying(std::string_view keyText) const {
    const SoundPanel* panel = _soundPanel.Get();
    return panel != nullptr && panel->IsPlaying(keyText);
}

void SoundManagerPuxSound::PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType) {
    // The enumeration key selects the template overload, which converts it to text before the
    // string overload runs.
    if (SoundManager* manager = SoundManager::Inst()) manager->PlaySound(key, dataType, playType);
}

bool SoundManagerPuxSound::IsPlaying(SOUND_GAME_PUX key) const {
    const SoundManager* manager = SoundManager::Inst();
    return manager != nullptr && manager->IsPlaying(key);
}

void SoundManagerPuxSound::Stop(SOUND_DATA_TYPE dataType) {
    if (SoundManager* manager = SoundManager::Inst()) manager->Stop(dataType);
}

}  // namespace tavor
