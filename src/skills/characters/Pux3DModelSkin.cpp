/*
 * Switches the look of a pooled doctor model between costumes by toggling part objects and
 * replacing renderer materials. Init gathers the animator and transforms and passes on to SetSkin,
 * which records character and costume before both refreshes, since these read the recorded values.
 * A material refresh uses the cached list if it has one; otherwise it starts a load that fills the
 * cache and applies the result itself. Until that load ends, the renderers keep their former
 * materials.
 */
#include "skills/characters/Pux3DModelSkin.h"

#include <charconv>
#include <memory>
#include <utility>

#include "assets/resources/AssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "engine/Engine.h"

namespace tavor {

// The load of one costume's material, on the application's task host.
struct SkinMaterialLoad {
    static engine::Task Run(engine::Ref<Pux3DModelSkin> self, proto::CharacterCode code,
                            proto::CharacterCostumeType costume) {
        std::vector<engine::Material> result;
        if (code != proto::CHARACTER_CODE_NONE) {
            std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(
                AssetKind::Material, Pux3DModelSkin::MaterialName(code, costume), Pux3DModelSkin::BundleName(code));
            if (request) {
                co_await WaitForAsset(*request);
                if (engine::Material material = request->AssetAs<engine::Material>()) result.push_back(material);
            }
        }
        // The skin can be destroyed during the wait, so the reference is resolved only now.
        // Nothing below suspends again, so the raw pointer holds to the end.
        Pux3DModelSkin* skin = self.Get();
        if (!skin) co_return;
        skin->_materialLoad = {};
        auto& list = skin->materialsDic[code];
        bool kept = false;
        for (auto& entry : list) {
            if (entry.costumeType != costume) continue;
            kept = true;
            // An entry that already has materials keeps them; only an empty one is filled.
            if (entry.materials.empty()) entry.materials = result;
        }
        // Kept for the next refresh of this costume; a failed load is asked again then.
        if (!kept && !result.empty()) list.push_back({costume, result});
        // The result goes into the cache in any case, but reaches the renderers only if the skin
        // still shows the character and costume it was loaded for.
        if (skin->CharacterCode == code && skin->CostumeType == costume) skin->ApplyMaterials(result);
    }
};

Pux3DModelSkin::Pux3DModelSkin(const Pux3DModelSkin& other)
    : Component(other),
      meshRenderers(other.meshRenderers),
      parts(other.parts),
      stageParts(other.stageParts),
      multiParts(other.multiParts) {}

void Pux3DModelSkin::OnCopied(const engine::CopyMap& map) {
    RemapAll(map, meshRenderers);
    for (PartsData& p : parts) RemapAll(map, p.obj);
    RemapAll(map, stageParts);
    RemapAll(map, multiParts);
}

void Pux3DModelSkin::OnDestroy() { StopMaterialLoad(); }

std::string Pux3DModelSkin::BundleName(proto::CharacterCode code) {
    return "character." + CharacterMemberNameLower(static_cast<std::int32_t>(code));
}

// Every costume type except rare gets the normal name, COSTUME_TYPE_NONE included.
std::string Pux3DModelSkin::MaterialName(proto::CharacterCode code, proto::CharacterCostumeType costume) {
    return CharacterMemberName(static_cast<std::int32_t>(code)) + "_" +
           (costume == proto::COSTUME_TYPE_RARE ? "Rare_" : "Normal_") + "1";
}

int Pux3DModelSkin::MaterialIndex(std::string_view materialName, std::string_view memberName) {
    // An empty name would be found at position 0 of any string, so it is turned away first.
    if (memberName.empty()) return -1;
    const std::size_t at = materialName.find(memberName);
    if (at == std::string_view::npos) return -1;
    // The digits after the member name: the member's own digits ("Dr01")
    // would otherwise read into every number.
    std::string digits;
    // All digits after the name are joined, even when separated: for "Dr01", "Dr01_Normal_12"
    // gives index 11, and so would "Dr01_1_2".
    for (char c : materialName.substr(at + memberName.size())) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    if (digits.empty()) return -1;
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for int ends here as no match.
    if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
    // Names count from 1 and the list from 0. A name ending in "_0" gives -1, which callers also
    // read as no match.
    return number - 1;
}

void Pux3DModelSkin::Init(proto::CharacterCode code, proto::CharacterCostumeType costume) {
    _animator = GetComponent<engine::Animator>();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    AllTransform.clear();
    std::vector<engine::Transform*> pending{&transform()};
    while (!pending.empty()) {
        engine::Transform* t = pending.back();
        pending.pop_back();
        AllTransform.emplace_back(t);
        const auto& children = t->children();
        // Children are pushed last to first so that the first is popped next. A root A with
        // children B and C, where B holds D, is listed as A, B, D, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    SetSkin(code, costume);
}

void Pux3DModelSkin::SetSkin(proto::CharacterCode code, proto::CharacterCostumeType costume) {
    CharacterCode = code;
    CostumeType = costume;
    RefreshParts();
    RefreshMaterial();
}

void Pux3DModelSkin::RefreshAll() {
    RefreshParts();
    RefreshMaterial();
}

void Pux3DModelSkin::RefreshParts() {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A costume value outside the list hides every part. An object listed under two costumes
        // ends in the state set by the later element, so each belongs in one only.
        const bool shown = static_cast<int>(i) == static_cast<int>(CostumeType);
        for (const auto& object : parts[i].obj) {
            if (engine::GameObject* o = object.Get()) o->SetActive(shown);
        }
    }
}

void Pux3DModelSkin::RefreshMaterial() {
    if (auto it = materialsDic.find(CharacterCode); it != materialsDic.end()) {
        for (const auto& entry : it->second) {
            if (entry.costumeType == CostumeType && !entry.materials.empty()) {
                // Stops a load still running for an earlier choice, as the cached list settles
                // this one.
                StopMaterialLoad();
                ApplyMaterials(entry.materials);
                return;
            }
        }
    }
    StopMaterialLoad();
    _materialLoad = engine::Engine::Instance().tasks().Start(
        SkinMaterialLoad::Run(engine::Ref<Pux3DModelSkin>(this), CharacterCode, CostumeType), this);
}

bool Pux3DModelSkin::IsMaterialLoadPending() const {
    return _materialLoad.valid() && engine::Engine::Instance().tasks().IsRunning(_materialLoad);
}

void Pux3DModelSkin::StopMaterialLoad() {
    if (_materialLoad.valid()) engine::Engine::Instance().tasks().Stop(_materialLoad);
    _materialLoad = {};
}

void Pux3DModelSkin::ApplyMaterials(const std::vector<engine::Material>& list) {
    // A failed load arrives as an empty list and leaves the renderers as they are.
    if (list.empty()) return;
    const std::string member = CharacterMemberName(static_cast<std::int32_t>(CharacterCode));
    for (const auto& ref : meshRenderers) {
        engine::SkinnedMeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        std::vector<engine::Material> slots = renderer->materials;
        for (engine::Material& slot : slots) {
            if (!slot) continue;
            const int index = MaterialIndex(slot.name(), member);
            // With a one-material list only index 0 is replaced; a slot named "Dr01_Normal_2"
            // gives 1 and stays. The next swap matches against the name of the material put in
            // here, so that name must also hold the member name and a number.
            if (index >= 0 && index < static_cast<int>(list.size())) slot = list[static_cast<std::size_t>(index)];
        }
        renderer->materials = std::move(slots);
    }
}

void Pux3DModelSkin::ShowParts(proto::GameMode mode) {
    const bool single = mode == proto::GAME_MODE_SINGLE;
    for (const auto& object : stageParts) {
        if (engine::GameObject* o = object.Get()) o->SetActive(single);
    }
    for (const auto& object : multiParts) {
        if (engine::GameObject* o = object.Get()) o->SetActive(!single);
    }
}

}  // namespace tavor
