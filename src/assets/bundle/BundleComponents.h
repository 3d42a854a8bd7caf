#pragma once
// The builders of the components a bundle's template nodes carry
// (AssetBundleFile.h: a type name and a settings text, a JSON object).
//
// When a bundle makes a template (AssetBundle::LoadAsset of a template) it
// first builds the whole node tree, then hands each component record to the
// builder registered under its type: a node's children (in the file's order)
// before the node itself, so a builder finds the components of the nodes
// below its own built. A builder adds its component to the node and configures it from the
// settings; it may name other nodes of the template by their path below the
// node ("Body/Face", Transform::Find) and assets of the same bundle
// (materials, sprites). A builder that refuses its settings answers what is
// wrong; the component is then left out and the bundle logs one error naming
// the bundle, the template, the node and the type. A type without a builder
// is logged the same way.
//
// Built in here: "Animator" and "SkinnedMeshRenderer" (below). Other
// subsystems register theirs at start-up (the characters' model skin).
//
// Threading: main thread only (registration and use).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace tavor {

class AssetBundle;

// Adds and configures one component on `node`; none when it is done, else
// what is wrong with the settings.
using BundleComponentBuilder =
    std::function<std::optional<std::string>(engine::GameObject& node, std::string_view settings, AssetBundle& bundle)>;

// A later builder of the same type replaces the earlier one.
void RegisterBundleComponent(std::string type, BundleComponentBuilder builder);
// The builder of a type, or nullptr.
const BundleComponentBuilder* FindBundleComponent(std::string_view type);

// The built-in builders' settings:
// - "Animator": {"states": [{"name", "length" (seconds, > 0; default 1),
//   "loop" (false), "tag" (""), "speed" (1)}, ...] (at least one; the first
//   is the default state), "triggers": [a
//   name: a trigger of that name taking any state to the state of that
//   name; or {"trigger", "to", "from" (a state; absent: any state),
//   "duration" (0)}], "exits": [{"from", "to", "exitTime" (1), "duration"
//   (0)}]: transitions taken once the source has played to its exit time}.
//   Each state plays a clip of its own name and length.
// - "SkinnedMeshRenderer": {"materials": [names of materials of the same
//   bundle, one per slot]}.

}  // namespace tavor
