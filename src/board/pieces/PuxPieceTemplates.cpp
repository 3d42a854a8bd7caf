/*
 * Builds the prototypes that the board's views are made from, and the chain display.
 * RegisterBuiltIn walks the block, edge, status and virus-skin kinds; NewTemplate makes each
 * prototype and notes its bundle, and for blocks and edges a view class is added and then wired to
 * the child objects and tweens it drives. The bundle names gather in one string, which is handed
 * over after the last kind. BuildChainDisplay stands apart: it creates live objects under a parent
 * and not prototypes.
 */
#include "board/pieces/PuxPieceTemplates.h"

#include <string>
#include <string_view>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/BuiltInAssets.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "board/pieces/PuxGameChainObj.h"
#include "board/pieces/PuxGameEdgeBaseObj.h"
#include "board/pieces/PuxGameEdgeChainObj.h"
#include "board/pieces/PuxTemplateParts.h"
#include "board/pieces/gimmick/PuxGimmickTemplates.h"
#include "board/pieces/helper/PuxHelperTemplates.h"
#include "board/pieces/pill/PuxPillTemplate.h"
#include "board/pieces/special/PuxSpecialTemplate.h"
#include "board/pieces/status/PuxStatusTemplate.h"
#include "board/pieces/virus/PuxVirusTemplate.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"

namespace tavor {

namespace {

// A prototype at the bundle's built-in path, named after its kind, with an
// interface rectangle; its bundle is appended to `bundles`.
engine::GameObject& NewTemplate(std::string_view kindName, std::string& bundles) {
    const std::string bundle = PuxGameBlockResource::BundleNameOf(kindName);
    engine::GameObject& proto =
        engine::Engine::Instance().resources().CreatePrototype(BuiltInAssetPath(bundle, kindName));
    proto.SetName(std::string(kindName));
    proto.AddComponent<engine::RectTransform>();
    // Every name ends in a newline, the last one too, so two kinds leave "a\nb\n" in the string.
    bundles += bundle;
    bundles += '\n';
    return proto;
}

using template_parts::Child;

// The parts every piece view drives: the regen holder that carries the art
// (its move tween plays new-line moves), and for pills the pass arrow and
// the same-colour marker (both hidden).
engine::GameObject& AddPieceParts(engine::GameObject& proto, PuxGameBaseObj& view, bool pill) {
    // The holder is returned because the art goes under it: moving the holder moves the art, while
    // the arrow and the marker hang from the prototype itself and stay out of that move.
    engine::GameObject& holder = Child(proto, "RegenHolder");
    auto* move = holder.AddComponent<engine::TweenPosition>();
    move->SetEnabled(false);
    view.twpRegenMoveTween = engine::Ref<engine::TweenPosition>(move);
    // For other kinds arrowTr and objSamePillSkill stay unset, so code that uses them has to allow
    // for an empty reference.
    if (!pill) return holder;
    view.arrowTr = engine::Ref<engine::Transform>(&Child(proto, "Arrow", false).transform());
    view.objSamePillSkill = engine::Ref<engine::GameObject>(&Child(proto, "SamePillSkill", false));
    return holder;
}

// A block view's art (with its clip player and its pop-in tween) under the
// holder, and its creation effect.
void AddBlockParts(engine::GameObject& proto, PuxGameBlockObj& view, engine::GameObject& holder) {
    engine::GameObject& art = Child(holder, "BlockObj");
    // The references name objects inside the prototype, so the view class has to re-point them
    // when it is copied.
    view.blockObj = engine::Ref<engine::GameObject>(&art);
    view.blockAnimation = engine::Ref<engine::Animation>(art.AddComponent<engine::Animation>());
    auto* pop = art.AddComponent<engine::TweenScale>();
    pop->SetEnabled(false);
    view.twsRegen = engine::Ref<engine::TweenScale>(pop);
    view.creationEffect = engine::Ref<engine::GameObject>(&Child(proto, "CreationEffect", false));
}

// The edge's picture under the holder, with its arrival tween; a chain's
// picture shows the gold or the silver sprite.
void AddEdgeParts(PuxGameEdgeBaseObj& view, engine::GameObject& holder) {
    engine::GameObject& edge = Child(holder, "EdgeObj");
    view.edgeObj = engine::Ref<engine::GameObject>(&edge);
    auto* pop = edge.AddComponent<engine::TweenScale>();
    pop->SetEnabled(false);
    view.twsRegen = engine::Ref<engine::TweenScale>(pop);
    // The view's own class decides, not the kind: a plain edge view gets an EdgeObj without an
    // Image. The picture sits on the same object as the tween, so it grows in with it.
    if (auto* chain = dynamic_cast<PuxGameEdgeChainObj*>(&view)) {
        chain->chain = engine::Ref<engine::Image>(edge.AddComponent<engine::Image>());
        chain->gold = engine::Sprite::Create("chain_gold");
        chain->silver = engine::Sprite::Create("chain_silver");
    }
}

}  // namespace

PuxGameChainObj* PuxPieceTemplates::BuildChainDisplay(engine::Transform* parent) {
    engine::GameObject* root = engine::Engine::Instance().CreateObject("GameChain", parent);
    root->AddComponent<engine::RectTransform>();
    auto* display = root->AddComponent<PuxGameChainObj>();
    // The index is the grade's STEP_TYPE value, 0 to 5. The three lists grow together, one entry
    // per pass, so entry i in each belongs to the same grade; an entry missing from one list would
    // shift the later grades.
    for (int i = 0; i < static_cast<int>(PuxGameChainObj::STEP_TYPE::Max); ++i) {
        engine::GameObject* grade = engine::Engine::Instance().CreateObject("Chain" + std::to_string(i), &root->transform());
        grade->SetActive(false);
        auto* anim = grade->AddComponent<engine::Animation>();
        // The clip must not loop: the display hides a grade once its animation is no longer
        // playing, and a looping clip would never get there.
        anim->SetClip(engine::AnimationClip{"AN_Chain_" + std::to_string(i), 1.0, false});
        // The label is a child of the grade, so it shows and hides with it.
        engine::GameObject* label = engine::Engine::Instance().CreateObject("Count", &grade->transform());
        display->chainTr.emplace_back(&grade->transform());
        display->chainAnim.emplace_back(anim);
        display->chainCount.emplace_back(label->AddComponent<engine::Text>());
    }
    return display;
}

void PuxPieceTemplates::RegisterBuiltIn() {
    std::string bundles;
    for (BlockObjectTypes kind : EnumValues<BlockObjectTypes>()) {
        engine::GameObject& proto = NewTemplate(ToString(kind), bundles);
        // Kinds with a plain view are finished here. Their view is held as a PuxGameBaseObj, so
        // they get the piece parts but none of the block parts, and the family calls further down
        // do not see them.
        if (PuxGameBaseObj* plain = PuxSpecialTemplate::AddPlainView(kind, proto)) {
            AddPieceParts(proto, *plain, false);
            PuxSpecialTemplate::AddPlainParts(*plain);
            continue;
        }
        const bool pill = kind == BlockObjectTypes::BlockPill;
        PuxGameBlockObj* view = PuxVirusTemplate::AddView(kind, proto);
        // The first family to return a view wins, so the order matters if two of them claim the
        // same kind. A kind that no family claims gets the pill view or the general block view.
        if (!view) view = PuxSpecialTemplate::AddView(kind, proto);
        if (!view) view = PuxGimmickTemplates::AddView(kind, proto);
        if (!view) view = PuxHelperTemplates::AddView(kind, proto);
        if (!view) view = pill ? proto.AddComponent<PuxGameBlockPillObj>() : proto.AddComponent<PuxGameBlockObj>();
        // The inner call runs first: it makes the holder that AddBlockParts then hangs the art
        // under.
        AddBlockParts(proto, *view, AddPieceParts(proto, *view, pill));
        // The cast holds as long as no family above claims BlockPill, because only then is the
        // view the PuxGameBlockPillObj created here.
        if (pill) PuxPillTemplate::AddPillParts(proto, static_cast<PuxGameBlockPillObj&>(*view));
        // All four families are called for every view, whichever of them made it, so an AddParts
        // has to tell by itself which views are its own. They come after AddBlockParts, when the
        // art, its tween and the creation effect already exist.
        PuxVirusTemplate::AddParts(*view);
        PuxSpecialTemplate::AddParts(*view);
        PuxGimmickTemplates::AddParts(*view);
        PuxHelperTemplates::AddParts(*view);
    }
    for (EdgeObjectTypes kind : EnumValues<EdgeObjectTypes>()) {
        engine::GameObject& proto = NewTemplate(ToString(kind), bundles);
        PuxGameEdgeBaseObj* view = kind == EdgeObjectTypes::EdgeChain ? proto.AddComponent<PuxGameEdgeChainObj>()
                                                                      : proto.AddComponent<PuxGameEdgeBaseObj>();
        AddEdgeParts(*view, AddPieceParts(proto, *view, false));
    }
    for (BlockStatusObjectTypes kind : EnumValues<BlockStatusObjectTypes>()) {
        // Status overlays and virus skins get no regen holder or piece parts; their families fill
        // the bare prototype.
        PuxStatusTemplate::AddOverlay(kind, NewTemplate(ToString(kind), bundles));
    }
    for (ColoredVirusSkinObjectTypes kind : EnumValues<ColoredVirusSkinObjectTypes>()) {
        PuxVirusTemplate::AddSkin(kind, NewTemplate(ToString(kind), bundles));
    }
    // Has to follow all the loops, since each NewTemplate call adds a name to the string.
    ListBuiltInBundles(engine::Engine::Instance().resources(), bundles);
}

}  // namespace tavor
