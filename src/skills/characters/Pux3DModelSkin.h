#pragma once
// The skin on the root of every 3D doctor model: it knows the model's
// character and costume, shows the costume's parts, swaps the costume's
// materials and shows the parts of the single-player or the versus look.
//
// Materials: the costume's first material, "{member}_Rare_1" (rare) or
// "{member}_Normal_1" (normal), is loaded from the character's bundle
// "character.{member in lower case}" through the asset seam (Assets()) and
// kept per character and costume, so the next refresh of that costume
// applies it at once. A slot of a configured renderer takes the n-th
// material of the list when its material's name holds the member name
// followed by digits reading n ("Dr01_Normal_1" is slot material 1); other
// slots stay.
//
// Threading: main thread only. The material load runs on the engine's
// application-wide task host, so that it goes on while the model is parked
// inactive in the pool; at most one is pending per skin, a new one stops the
// old, and the skin's destruction stops it.
#include <map>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class Pux3DModelSkin final : public engine::Component {
public:
    struct MaterialOfSkinData {
        proto::CharacterCostumeType costumeType = proto::COSTUME_TYPE_NONE;
        std::vector<engine::Material> materials;
    };
    // The objects of one costume type.
    struct PartsData {
        std::vector<engine::Ref<engine::GameObject>> obj;
    };

    Pux3DModelSkin() = default;
    // Copies keep the configuration, re-pointed at the copied hierarchy; the
    // character, the transforms, the cache and a pending load start afresh.
    Pux3DModelSkin(const Pux3DModelSkin& other);

    // The member name's bundle and the costume's first material.
    static std::string BundleName(proto::CharacterCode code);
    static std::string MaterialName(proto::CharacterCode code, proto::CharacterCostumeType costume);
    // The index into a material list that a slot's material name gives for
    // the member name, or -1 (see the file comment).
    static int MaterialIndex(std::string_view materialName, std::string_view memberName);

    // ---- Shown ----
    proto::CharacterCode CharacterCode = proto::CHARACTER_CODE_NONE;
    proto::CharacterCostumeType CostumeType = proto::COSTUME_TYPE_NONE;
    // Every transform of the model, the root first, inactive ones too.
    std::vector<engine::Ref<engine::Transform>> AllTransform;
    std::map<proto::CharacterCode, std::vector<MaterialOfSkinData>> materialsDic;

    // ---- Configured ----
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshRenderers;
    // Element i: the objects of costume type i (0 normal, 1 rare).
    std::vector<PartsData> parts;
    std::vector<engine::Ref<engine::GameObject>> stageParts;
    std::vector<engine::Ref<engine::GameObject>> multiParts;

    // The animator on the root, else the first one below it (from Init).
    engine::Animator* animator() const { return _animator.Get(); }

    // Finds the animator and the transforms, then SetSkin.
    void Init(proto::CharacterCode code, proto::CharacterCostumeType costume);
    void SetSkin(proto::CharacterCode code, proto::CharacterCostumeType costume);
    void RefreshAll();
    void RefreshParts();
    void RefreshMaterial();
    // Stage parts shown exactly in single play, versus parts otherwise.
    void ShowParts(proto::GameMode mode);

    bool IsMaterialLoadPending() const;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    friend struct SkinMaterialLoad;
    void ApplyMaterials(const std::vector<engine::Material>& list);
    void StopMaterialLoad();

    engine::Ref<engine::Animator> _animator;
    engine::TaskHandle _materialLoad;
};

}  // namespace tavor
