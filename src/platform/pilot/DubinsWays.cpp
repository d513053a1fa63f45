#include "platform/pilot/DubinsWays.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kArrival = 0.02f;  // metres and radians a word may miss the goal by

// An angle in [0, 2 pi); a hair below a full turn is none, or a straight way would loop once.
float Turn(float angle) {
  constexpr float kHair = 1e-4f;
  float a = TurnRemainder(angle, 2.0f * kPi);
  if (a < 0.0f) a += 2.0f * kPi;
  return a > 2.0f * kPi - kHair ? 0.0f : a;
}

// A word in units of the radius: `t`, `p`, `q` and the turn of each piece (+1, -1, or 0 straight).
struct Word {
  float t, p, q;
  int a, b, c;
};

// Those of the six that join two poses, held in place: the search asks for them at every pose.
struct Words {
  std::array<Word, 6> words{};
  size_t count = 0;

  void push_back(const Word& word) { words[count++] = word; }
  const Word* begin() const { return words.data(); }
  const Word* end() const { return words.data() + count; }
};

// The six words of the normalised problem: start at the origin facing `alpha` from the line to the
// goal, `d` radii away, the goal facing `beta`. Turns +1 raise the heading.
Words WordsBetween(float alpha, float beta, float d) {
  const float sa = std::sin(alpha), sb = std::sin(beta);
  const float ca = std::cos(alpha), cb = std::cos(beta);
  const float cab = std::cos(alpha - beta);
  const float dd = d * d;
  Words words;
  if (float pp = 2 + dd - 2 * cab + 2 * d * (sa - sb); pp >= 0) {  // +S+
    const float t1 = std::atan2(cb - ca, d + sa - sb);
    words.push_back({Turn(t1 - alpha), std::sqrt(pp), Turn(beta - t1), 1, 0, 1});
  }
  if (float pp = 2 + dd - 2 * cab + 2 * d * (sb - sa); pp >= 0) {  // -S-
    const float t1 = std::atan2(ca - cb, d - sa + sb);
    words.push_back({Turn(alpha - t1), std::sqrt(pp), Turn(t1 - beta), -1, 0, -1});
  }
  if (float pp = -2 + dd + 2 * cab + 2 * d * (sa + sb); pp >= 0) {  // +S-
    const float p = std::sqrt(pp);
    const float t1 = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
    words.push_back({Turn(t1 - alpha), p, Turn(t1 - beta), 1, 0, -1});
  }
  if (float pp = -2 + dd + 2 * cab - 2 * d * (sa + sb); pp >= 0) {  // -S+
    const float p = std::sqrt(pp);
    const float t1 = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
    words.push_back({Turn(alpha - t1), p, Turn(beta - t1), -1, 0, 1});
  }
  if (float c = (6 - dd + 2 * cab + 2 * d * (sa - sb)) / 8; std::abs(c) <= 1) {  // -+-
    const float phi = std::atan2(ca - cb, d - sa + sb);
    const float p = Turn(2 * kPi - std::acos(c));
    const float t = Turn(alpha - phi + Turn(p / 2));
    words.push_back({t, p, Turn(alpha - beta - t + Turn(p)), -1, 1, -1});
  }
  if (float c = (6 - dd + 2 * cab + 2 * d * (sb - sa)) / 8; std::abs(c) <= 1) {  // +-+
    const float phi = std::atan2(ca - cb, d + sa - sb);
    const float p = Turn(2 * kPi - std::acos(c));
    const float t = Turn(-alpha - phi + p / 2);
    words.push_back({t, p, Turn(beta - alpha - t + Turn(p)), 1, -1, 1});
  }
  return words;
}

CarPose End(const CarPose& from, const DubinsWays::Way& way) {
  CarPose at = from;
  for (const DubinsWays::Piece& piece : way.pieces) {
    at = PlannedPath::Along(at, piece.curvature, piece.length, way.reverse);
  }
  return at;
}

bool Reaches(const CarPose& end, const CarPose& goal) {
  return std::hypot(end.x - goal.x, end.z - goal.z) < kArrival &&
         std::abs(AngleBetween(end.yaw, goal.yaw)) < kArrival;
}

}  // namespace

std::vector<DubinsWays::Way> DubinsWays::Between(const CarPose& from, const CarPose& to,
                                                 float radius, bool reverse) {
  // In the plane of (z, x) the heading of travel is the yaw, measured the usual way round;
  // backwards, it is the yaw turned half round.
  const float flip = reverse ? kPi : 0.0f;
  const float du = to.z - from.z;
  const float dv = to.x - from.x;
  const float theta = std::atan2(dv, du);
  const float d = std::hypot(du, dv) / radius;
  const float alpha = Turn(from.yaw + flip - theta);
  const float beta = Turn(to.yaw + flip - theta);
  std::vector<Way> ways;
  for (const Word& word : WordsBetween(alpha, beta, d)) {
    Way way;
    way.reverse = reverse;
    const float lengths[3] = {word.t, word.p, word.q};
    const int turns[3] = {word.a, word.b, word.c};
    for (int i = 0; i < 3; ++i) {
      way.pieces[i] = {static_cast<float>(turns[i]) / radius, lengths[i] * radius};
      way.length += lengths[i] * radius;
    }
    if (Reaches(End(from, way), to)) ways.push_back(way);
  }
  std::sort(ways.begin(), ways.end(),
            [](const Way& a, const Way& b) { return a.length < b.length; });
  return ways;
}

float DubinsWays::ShortestLength(const CarPose& from, const CarPose& to, float radius,
                                 bool reverse) {
  const float flip = reverse ? kPi : 0.0f;
  const float du = to.z - from.z;
  const float dv = to.x - from.x;
  const float theta = std::atan2(dv, du);
  const float d = std::hypot(du, dv) / radius;
  float best = 1e9f;
  for (const Word& word :
       WordsBetween(Turn(from.yaw + flip - theta), Turn(to.yaw + flip - theta), d)) {
    best = std::min(best, (word.t + word.p + word.q) * radius);
  }
  return best;
}

PlannedPath DubinsWays::Points(const CarPose& from, const Way& way) {
  PlannedPath path;
  path.Start(from);
  for (const Piece& piece : way.pieces) path.Drive(piece.curvature, piece.length, way.reverse);
  return path;
}
