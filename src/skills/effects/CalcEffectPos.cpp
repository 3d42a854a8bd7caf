#include "skills/effects/CalcEffectPos.h"

#include <cmath>

namespace tavor {

namespace {

using engine::Vector3;

Vector3 Cross(Vector3 u, Vector3 v) { return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x}; }
float Dot(Vector3 u, Vector3 v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// The shortest-arc rotation turning the up axis onto `direction` (a unit
// vector), applied to `v` (Rodrigues). Straight down turns about z.
Vector3 TurnUpOnto(Vector3 direction, Vector3 v) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const float cosine = Dot(up, direction);
    if (cosine > 1.0f - 1e-7f) return v;
    if (cosine < -1.0f + 1e-7f) return {-v.x, -v.y, v.z};
    Vector3 axis = Cross(up, direction);
    const float sine = axis.magnitude();
    axis = axis * (1.0f / sine);
    return v * cosine + Cross(axis, v) * sine + axis * (Dot(axis, v) * (1.0f - cosine));
}

}  // namespace

void CalcEffectPos::InitData(Vector3 p1, Vector3 p2, float slop) {
    if (slop == 0.0f) {
        SetPosition(p1, p1, p2, p2);
        return;
    }
    const Vector3 v = p2 - p1;
    const float m = v.magnitude();
    // Start and end together: every point is the start.
    const Vector3 direction = m > 0.0f ? v * (1.0f / m) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 p0 = p1 + TurnUpOnto(direction, Vector3(m * slop, -m, 0.0f));
    const Vector3 p3 = p1 + TurnUpOnto(direction, Vector3(m * slop, 2.0f * m, 0.0f));
    SetPosition(p0, p1, p2, p3);
}

void CalcEffectPos::SetPosition(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    a = 2.0f * p1;
    b = p2 - p0;
    c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    d = -1.0f * p0 + 3.0f * p1 - 3.0f * p2 + p3;
}

Vector3 CalcEffectPos::GetPosition(float t) const { return 0.5f * (a + b * t + c * (t * t) + d * (t * t * t)); }

}  // namespace tavor
