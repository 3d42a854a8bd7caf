#pragma once
// The curved path of every trail: the uniform Catmull-Rom segment from a
// start to an end point, with two outer control points that bow it sideways
// by a slope.
//
//   CalcEffectPos path;
//   path.InitData(start, end, -1.0f);
//   Vector3 p = path.GetPosition(0.5f);
//
// In the frame turned so that y runs from the start towards the end (m the
// distance), a slope s ≠ 0 gives (s·m·(t² − t)/2, m·t, 0): a steady advance
// with a bow of m·s/8 at t = 0.5, towards −x for a positive slope. A slope
// of 0 gives the straight path start + v·(0.5t + 1.5t² − t³). t = 0 is the
// start and t = 1 the end for any slope; t is not clamped.
//
// Plain value; no threading concerns.
#include "engine/animation/Math.h"

namespace tavor {

class CalcEffectPos {
public:
    void InitData(engine::Vector3 p1, engine::Vector3 p2, float slop);
    // The segment from p1 to p2 with the outer points p0 and p3.
    void SetPosition(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3);
    engine::Vector3 GetPosition(float t) const;

    engine::Vector3 a;
    engine::Vector3 b;
    engine::Vector3 c;
    engine::Vector3 d;
};

}  // namespace tavor
