#pragma once
// The base of the virus views: a block view whose body is a separate pooled
// skin, one kind per (virus type, colour), hung under the view's art while
// the view shows its block and given back when the colour or the block
// changes. The pooled view itself carries no skin.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"
#include "engine/render/Material.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor {

class PuxGameBlockVirusBaseObj : public PuxGameBlockObj {
public:
    PuxGameBlockVirusBaseObj() = default;
    PuxGameBlockVirusBaseObj(const PuxGameBlockVirusBaseObj& other) = default;

    // The pooled skin of (virusType, color), in use, under parent (when
    // given) at local position zero and scale one; none when the pair has
    // no skin.
    static PoolableBase* GetEmptyColorVirusObj(proto::BlockType virusType, proto::ColorType color,
                                               engine::Transform* parent);

protected:
    // The skin goes back to its pool (through the board when there is one)
    // and the field forgets it.
    template <class T>
    void GiveBackSkin(engine::Ref<T>& skin) {
        PoolableBase* held = skin.Get();
        skin.Reset();
        GiveBack(held);
    }
    // A skin the template carried is not one of the pool's: the copy drops it.
    template <class T>
    static void DropTemplateSkin(engine::Ref<T>& skin) {
        DestroySkin(skin.Get());
        skin.Reset();
    }
    // In single play every image under root, inactive ones included, is
    // drawn grey on a grey-scale stage and plainly otherwise.
    void ApplyGrayScale(engine::GameObject* root, const engine::Material& grayScaleMaterial) const;
    bool IsGameMode(proto::GameMode mode) const;
    // The art's transform, where the skin hangs.
    engine::Transform* SkinParent() const;
    // The view's rectangle takes the size of one cell.
    void SizeToCell();

private:
    void GiveBack(PoolableBase* skin);
    static void DestroySkin(PoolableBase* skin);
};

}  // namespace tavor
