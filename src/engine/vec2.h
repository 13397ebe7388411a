#pragma once

namespace twofold {

// Positions, scales and directions of the game: pairs of 32-bit floats.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr float SquaredLength() const { return x * x + y * y; }
  float Length() const;
  // Unit length, or (0, 0) for a vector too short to have a direction.
  Vec2 Normalized() const;

  // Equal when the squared distance is below 9.99999944e-11 (0.00001 squared in single precision).
  friend constexpr bool operator==(Vec2 a, Vec2 b) { return (a - b).SquaredLength() < 9.99999944e-11f; }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec2 XY() const { return {x, y}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
  }
};

// start + (end - start) * t, with t limited to 0..1.
constexpr Vec2 Lerp(Vec2 start, Vec2 end, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return start + (end - start) * t;
}

namespace direction {
inline constexpr Vec2 kLeft{-1.0f, 0.0f};
inline constexpr Vec2 kRight{1.0f, 0.0f};
inline constexpr Vec2 kDown{0.0f, -1.0f};
inline constexpr Vec2 kUp{0.0f, 1.0f};
}  // namespace direction

}  // namespace twofold
