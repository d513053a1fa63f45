#pragma once

#include <array>
#include <vector>

#include "platform/pilot/PlannedPath.h"

// The shortest ways between two poses for a car that turns no tighter than a radius and drives in
// one direction only: three pieces, each a full-lock turn or a straight (Dubins' six words). Run
// in reverse they are the ways backwards; the planner tries both to finish its search in one go.
class DubinsWays {
 public:
  struct Piece {
    float curvature = 0.0f;  // per metre; 0 on the straight
    float length = 0.0f;     // metres
  };
  struct Way {
    std::array<Piece, 3> pieces{};
    float length = 0.0f;
    bool reverse = false;
  };

  // Every word that joins the two rear-axle poses, shortest first.
  static std::vector<Way> Between(const CarPose& from, const CarPose& to, float radius,
                                  bool reverse);
  // The length of the shortest word, unchecked: a guide for the search, cheap to work out.
  static float ShortestLength(const CarPose& from, const CarPose& to, float radius, bool reverse);
  // The way as points, from `from` on.
  static PlannedPath Points(const CarPose& from, const Way& way);
};
