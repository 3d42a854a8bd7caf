#pragma once
// The bundle builder of the assistants' picture object (SpriteAssetResource)
// that the sprite store loads from "sprite.asset.resource": its settings
// name the bundle's sprites of each array, in code order from 1000,
//   {"subCharacterNormal": ["assistants/sub01", null, ...],
//    "subCharacterDisableThumbnail": [...], "subCharacterProfileThumbnail": [...]}
// where null leaves a hole (no picture for that code). A name that is no
// sprite of the bundle, or an unknown member, refuses the settings.
//
// Threading: main thread only (registration at start-up, use in bundle loads).
namespace tavor {

// Registers the builder under "SpriteAssetResource".
void RegisterSpriteAssetResourceComponent();

}  // namespace tavor
