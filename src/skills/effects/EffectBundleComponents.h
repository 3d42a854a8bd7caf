#pragma once
// The effect components bundle templates carry (assets/bundle/
// BundleComponents.h), each with JSON settings:
//   "ParticleSystem"    {"duration" (s, 5), "loop" (true), "startLifetime"
//                        (s, default: duration), "playOnAwake" (false)}
//   "Animation"         {"clip" ("Default"), "length" (s, required, above 0),
//                        "loop" (false), "playAutomatically" (false)}
//   "PoolableParticle"  {"particleSystem", "overrideDuration" (false),
//                        "duration" (s, 0), "objActive", "changeImg"}
//   "PoolableAnimation" {"animation", "objActive", "changeImg"}
//   "PoolableAnimator"  {"animator", "objActive", "changeImg"}
// The animator itself is the built-in "Animator". Times lie in 0..a day.
// The references are paths of child names below the node ("" the node
// itself): the particle system, animation or animator (absent: the node's
// own, else the first below it; one must exist), the child shown while a
// trail moves and the image a caller may repaint (both optional; the image
// path must hold an image). The parts below a node are built before its
// own components, and its own in the file's order, so a pooled kind comes
// after a part on its own node.
// Unknown members, values of the wrong type or out of range are refused.
//
// Threading: main thread only.

namespace tavor {

// Registers the five builders (again: replaces them).
void RegisterEffectBundleComponents();

}  // namespace tavor
