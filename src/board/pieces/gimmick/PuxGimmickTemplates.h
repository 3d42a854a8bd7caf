#pragma once
// The gimmick and helper parts of the shipped piece templates: the view
// class of each kind and the parts it drives (pictures, effects, tweens,
// and animators whose states are reached by triggers of the same names).
//
// Threading: main thread only.
#include <string>
#include <vector>

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "engine/ui/Image.h"
#include "engine/animation/Animator.h"

namespace tavor {

class PuxGimmickTemplates {
public:
    // The kind's view class on the template, or none for a kind of another
    // family.
    static PuxGameBlockObj* AddView(BlockObjectTypes kind, engine::GameObject& proto);
    // The kind's own parts, once the piece and block parts are in place.
    static void AddParts(PuxGameBlockObj& view);

    // A child object of parent.
    static engine::GameObject& Child(engine::GameObject& parent, const char* name, bool active = true);
    // A child with a rectangle and an image.
    static engine::Ref<engine::Image> NewImage(engine::GameObject& parent, const char* name);
    // An animator on obj whose states (one clip each, `seconds` long, looping
    // or not) are reached from any state by the trigger of the state's name;
    // the first state is the default. The art's clip player gives way to it.
    static engine::Animator* AddAnimator(PuxGameBlockObj& view, engine::GameObject& obj,
                                         const std::vector<std::string>& states, double seconds, bool loop);
};

}  // namespace tavor
