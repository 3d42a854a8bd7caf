/*
 * Puts the starting scene's root into the scene flow before waiting on the character pool, so the
 * back key finds its handler while Init still runs.
 */
#include "app/scene/SceneBase.h"

#include "app/root/Global.h"
#include "app/root/GlobalObject.h"
#include "app/scene/GlobalScene.h"

namespace tavor {

engine::Task SceneBase::OnStart() {
    if (Global* root = Global::GetInstance()) root->Scene().SetSceneBase(this);
    if (GlobalObject* object = Global::globalObject.Get()) co_await object->Init();
}

void LoginScene::Start() { StartTask(OnStart()); }

void LoginScene::EventPrevKey() {
    if (const auto& open = Global::Services().openExitPopup) open();
}

}  // namespace tavor
