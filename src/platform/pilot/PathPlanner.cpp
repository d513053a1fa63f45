#include "platform/pilot/PathPlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "platform/pilot/DubinsWays.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kUnreached = std::numeric_limits<float>::infinity();
// Fractions of the usable lock the search steers with.
constexpr float kSteers[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
// Metres between the outline checks along an arc: well under the car's length and the margin's
// sweep, so no outline slips between two checks.
constexpr float kCheckEvery = 0.5f;
// Margins tried, largest first, when the start or the bay itself leaves less room.
constexpr float kFallbackMargins[] = {0.15f, 0.08f, 0.0f};
// A Dubins finish is tried from every pose this close to the goal, and from every third beyond.
constexpr float kFinishNear = 8.0f;
constexpr int32_t kFinishEvery = 3;
constexpr float kFinishReach = 45.0f;

using Clock = std::chrono::steady_clock;

struct Node {
  CarPose axle;
  float g = 0.0f;
  int32_t parent = -1;
  float curvature = 0.0f;  // of the arc that led here
  bool reverse = false;
  bool moved = false;  // false for the first pose, which has no gear yet
};

struct Open {
  float f;
  int32_t node;
  bool operator>(const Open& other) const { return f != other.f ? f > other.f : node > other.node; }
};

}  // namespace

std::string_view PlanStatusText(PlanStatus status) {
  switch (status) {
    case PlanStatus::Found:
      return "found";
    case PlanStatus::StartBlocked:
      return "the car stands in an obstacle";
    case PlanStatus::GoalBlocked:
      return "no room in the bay";
    case PlanStatus::NoPath:
      return "no path";
    case PlanStatus::OutOfBudget:
      return "no path within the search's bounds";
  }
  return "no path";
}

// One search: the grid over the area around the start and the goal, the distances of the
// cells to the goal around the outlines, and the nodes.
class PathPlanner::Search {
 public:
  // Searching `mirrored`, it goes from the goal back to the start: moves out of a tight bay are
  // found in a few poses, while the open lot at the start is where a Dubins finish fits easily.
  Search(const PathPlanner& planner, const LotMap& lot, const CarPose& start, const CarPose& goal,
         float margin, bool mirrored)
      : planner_(planner),
        settings_(planner.settings_),
        lot_(lot),
        start_(planner.car_.AxleOf(mirrored ? goal : start)),
        goal_(planner.car_.AxleOf(mirrored ? start : goal)),
        margin_(margin),
        mirrored_(mirrored) {
    const float area = settings_.area;
    low_ = glm::min(start_.at(), goal_.at()) - glm::vec2(area);
    const glm::vec2 high = glm::max(start_.at(), goal_.at()) + glm::vec2(area);
    nx_ = static_cast<int32_t>(std::ceil((high.x - low_.x) / settings_.cell));
    nz_ = static_cast<int32_t>(std::ceil((high.y - low_.y) / settings_.cell));
  }

  PlanResult Run() {
    const auto began = Clock::now();
    FillDistances();
    bestG_.assign(static_cast<size_t>(nx_) * nz_ * settings_.headings, kUnreached);
    closed_.assign(bestG_.size(), 0);
    nodes_.push_back({start_, 0.0f, -1, 0.0f, false, false});
    open_.push({Heuristic(start_), 0});
    PlanResult result;
    while (!open_.empty() && open_.top().f < finishCost_) {
      const int32_t id = open_.top().node;
      open_.pop();
      const int32_t state = State(nodes_[id].axle);
      if (closed_[state]) continue;
      closed_[state] = 1;
      ++result.nodes;
      if (result.nodes > settings_.maxNodes || (result.nodes % 128 == 0 && Late(began))) {
        result.status = PlanStatus::OutOfBudget;
        return result;
      }
      TryFinish(id, result.nodes);
      Expand(id);
    }
    if (finishNode_ >= 0) {
      result.status = PlanStatus::Found;
      result.path = Reconstruct(finishNode_);
      result.path.Append(DubinsWays::Points(nodes_[finishNode_].axle, finish_));
      if (mirrored_) result.path = result.path.Reversed();
      return result;
    }
    result.status = PlanStatus::NoPath;
    return result;
  }

 private:
  bool Late(Clock::time_point began) const {
    if (settings_.maxMilliseconds <= 0) return false;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    return spent.count() > settings_.maxMilliseconds;
  }

  bool Clear(const CarPose& axle) const {
    return planner_.ClearAt(lot_, axle, planner_.OutlineCentre() - planner_.car_.rearAxle, margin_);
  }

  int32_t Cell(glm::vec2 at) const {
    const int32_t ix = static_cast<int32_t>(std::floor((at.x - low_.x) / settings_.cell));
    const int32_t iz = static_cast<int32_t>(std::floor((at.y - low_.y) / settings_.cell));
    if (ix < 0 || iz < 0 || ix >= nx_ || iz >= nz_) return -1;
    return iz * nx_ + ix;
  }

  // -1 outside the searched area.
  int32_t State(const CarPose& axle) const {
    const int32_t cell = Cell(axle.at());
    if (cell < 0) return -1;
    const float turn = (axle.yaw + kPi) / (2.0f * kPi);
    int32_t bin = static_cast<int32_t>(std::floor(turn * settings_.headings));
    bin = ((bin % settings_.headings) + settings_.headings) % settings_.headings;
    return cell * settings_.headings + bin;
  }

  // Distances from every cell to the goal's cell for a disc a little narrower than the car,
  // around the outlines: what the search aims along, so that it does not dig into dead ends.
  void FillDistances() {
    const size_t cells = static_cast<size_t>(nx_) * nz_;
    distance_.assign(cells, kUnreached);
    std::vector<uint8_t> blocked(cells, 0);
    const float radius = planner_.car_.halfWidth * 0.7f;
    for (int32_t iz = 0; iz < nz_; ++iz) {
      for (int32_t ix = 0; ix < nx_; ++ix) {
        const glm::vec2 centre = low_ + (glm::vec2(ix, iz) + 0.5f) * settings_.cell;
        blocked[iz * nx_ + ix] = lot_.Blocks(GroundOutline::Disc(centre, radius));
      }
    }
    const int32_t goal = Cell(goal_.at());
    if (goal < 0) return;
    using Entry = std::pair<float, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    distance_[goal] = 0.0f;
    queue.push({0.0f, goal});
    const float diagonal = settings_.cell * std::sqrt(2.0f);
    while (!queue.empty()) {
      const auto [d, cell] = queue.top();
      queue.pop();
      if (d > distance_[cell]) continue;
      const int32_t ix = cell % nx_, iz = cell / nx_;
      for (int32_t dz = -1; dz <= 1; ++dz) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t x = ix + dx, z = iz + dz;
          if ((dx == 0 && dz == 0) || x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
          const int32_t next = z * nx_ + x;
          if (blocked[next]) continue;
          const float nd = d + (dx != 0 && dz != 0 ? diagonal : settings_.cell);
          if (nd < distance_[next]) {
            distance_[next] = nd;
            queue.push({nd, next});
          }
        }
      }
    }
  }

  float Heuristic(const CarPose& axle) const {
    const int32_t cell = Cell(axle.at());
    const float straight = glm::length(goal_.at() - axle.at());
    const float around = cell < 0 ? kUnreached : distance_[cell];
    // A blocked or cut-off cell still leads on (the disc is only a guide), at the straight line.
    float guide = std::isfinite(around) ? std::max(around, straight) : straight * 1.5f;
    // Mirrored, the search's forwards are the car's backwards, which cost more.
    const float ahead = mirrored_ ? settings_.reverseCost : 1.0f;
    const float back = mirrored_ ? 1.0f : settings_.reverseCost;
    const float turning =
        std::min(ahead * DubinsWays::ShortestLength(axle, goal_, planner_.radius_, false),
                 back * DubinsWays::ShortestLength(axle, goal_, planner_.radius_, true));
    return std::max(settings_.heuristicWeight * guide, turning);
  }

  float Cost(const Node& from, float curvature, bool reverse, float length) const {
    const float share = std::abs(curvature) * planner_.radius_;
    // Mirrored, a move forwards here is the car's move backwards.
    const bool backwards = reverse != mirrored_;
    float cost = length * (backwards ? settings_.reverseCost : 1.0f);
    cost += settings_.steerCost * share * length;
    if (from.moved && reverse != from.reverse) cost += settings_.gearChangeCost;
    return cost;
  }

  float WayCost(const Node& from, const DubinsWays::Way& way) const {
    float cost = 0.0f;
    Node at = from;
    for (const DubinsWays::Piece& piece : way.pieces) {
      cost += Cost(at, piece.curvature, way.reverse, piece.length);
      at.reverse = way.reverse;
      at.moved = true;
    }
    return cost;
  }

  void Expand(int32_t id) {
    const Node from = nodes_[id];
    for (bool reverse : {false, true}) {
      for (float share : kSteers) {
        const float curvature = share / planner_.radius_;
        CarPose end;
        if (!ArcClear(from.axle, curvature, settings_.step, reverse, end)) continue;
        const int32_t state = State(end);
        if (state < 0 || closed_[state]) continue;
        const float g = from.g + Cost(from, curvature, reverse, settings_.step);
        if (g >= bestG_[state]) continue;
        bestG_[state] = g;
        nodes_.push_back({end, g, id, curvature, reverse, true});
        open_.push({g + Heuristic(end), static_cast<int32_t>(nodes_.size() - 1)});
      }
    }
  }

  bool ArcClear(const CarPose& from, float curvature, float length, bool reverse,
                CarPose& end) const {
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kCheckEvery)));
    for (int i = 1; i <= steps; ++i) {
      const float d = length * (static_cast<float>(i) / static_cast<float>(steps));
      end = PlannedPath::Along(from, curvature, d, reverse);
      if (!Clear(end)) return false;
    }
    return true;
  }

  bool WayClear(const CarPose& from, const DubinsWays::Way& way) const {
    CarPose at = from;
    for (const DubinsWays::Piece& piece : way.pieces) {
      if (piece.length <= 0.0f) continue;
      const CarPose from = at;
      if (!ArcClear(from, piece.curvature, piece.length, way.reverse, at)) return false;
    }
    return true;
  }

  // From node `id`, the cheapest Dubins way to the goal that keeps clear, forwards or backwards:
  // the finish to beat from now on. The search ends once no open pose promises a cheaper one.
  void TryFinish(int32_t id, int32_t expanded) {
    const Node node = nodes_[id];
    const float straight = glm::length(goal_.at() - node.axle.at());
    if (straight > kFinishReach) return;
    if (straight > kFinishNear && expanded % kFinishEvery != 0) return;
    // Cheapest first: the first that keeps clear is the finish from this pose.
    finishes_.clear();
    for (bool reverse : {false, true}) {
      for (const DubinsWays::Way& way :
           DubinsWays::Between(node.axle, goal_, planner_.radius_, reverse)) {
        const float cost = node.g + WayCost(node, way);
        if (cost < finishCost_) finishes_.push_back({cost, way});
      }
    }
    std::sort(finishes_.begin(), finishes_.end(),
              [](const Finish& a, const Finish& b) { return a.cost < b.cost; });
    for (const Finish& finish : finishes_) {
      if (!WayClear(node.axle, finish.way)) continue;
      finishCost_ = finish.cost;
      finishNode_ = id;
      finish_ = finish.way;
      return;
    }
  }

  PlannedPath Reconstruct(int32_t id) const {
    std::vector<int32_t> chain;
    for (int32_t at = id; at > 0; at = nodes_[at].parent) chain.push_back(at);
    PlannedPath path;
    path.Start(start_);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Node& node = nodes_[*it];
      path.Drive(node.curvature, settings_.step, node.reverse);
    }
    return path;
  }

  const PathPlanner& planner_;
  const Settings& settings_;
  const LotMap& lot_;
  CarPose start_;
  CarPose goal_;
  float margin_;
  bool mirrored_;
  glm::vec2 low_{0.0f};
  int32_t nx_ = 0;
  int32_t nz_ = 0;
  std::vector<float> distance_;
  std::vector<float> bestG_;
  std::vector<uint8_t> closed_;
  std::vector<Node> nodes_;
  float finishCost_ = kUnreached;
  int32_t finishNode_ = -1;
  DubinsWays::Way finish_;
  struct Finish {
    float cost;
    DubinsWays::Way way;
  };
  std::vector<Finish> finishes_;  // scratch of TryFinish
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open_;
};

PathPlanner::PathPlanner(const CarShape& car, Settings settings) : car_(car), settings_(settings) {
  radius_ = car_.TurnRadius(car_.maxSteerAngle * std::clamp(settings_.steerShare, 0.1f, 1.0f));
}

bool PathPlanner::Clear(const LotMap& lot, const CarPose& origin, float margin) const {
  return ClearAt(lot, origin, OutlineCentre(), margin);
}

bool PathPlanner::Clear(const LotMap& lot, const PlannedPath& path, size_t from,
                        float margin) const {
  const auto& points = path.points();
  for (size_t i = from; i < points.size(); ++i) {
    if (!ClearAt(lot, points[i].axle, OutlineCentre() - car_.rearAxle, margin)) return false;
  }
  return true;
}

float PathPlanner::OutlineCentre() const {
  return (car_.front + car_.back) * 0.5f;
}

bool PathPlanner::ClearAt(const LotMap& lot, const CarPose& pose, float ahead, float margin) const {
  // One sine and cosine: this runs for every pose the search looks at.
  const float s = std::sin(pose.yaw), c = std::cos(pose.yaw);
  const GroundOutline outline{pose.at() + ahead * glm::vec2(s, c),
                              {car_.halfWidth, (car_.front - car_.back) * 0.5f},
                              {c, -s},
                              false};
  return !lot.Blocks(outline, margin);
}

PlanResult PathPlanner::Plan(const LotMap& lot, const CarPose& start, const CarPose& goal) const {
  // Where the car or the bay itself stands closer to something than the margin, the search
  // keeps the room they leave.
  float margin = settings_.margin;
  for (float fallback : kFallbackMargins) {
    if (Clear(lot, start, margin) && Clear(lot, goal, margin)) break;
    margin = std::min(margin, fallback);
  }
  PlanResult result;
  if (!Clear(lot, goal, margin)) {
    result.status = PlanStatus::GoalBlocked;
    return result;
  }
  if (!Clear(lot, start, margin)) {
    result.status = PlanStatus::StartBlocked;
    return result;
  }
  // From the bay out first; where that runs out, from the start in.
  PlanResult out = Search(*this, lot, start, goal, margin, true).Run();
  if (out.status == PlanStatus::Found) return out;
  PlanResult in = Search(*this, lot, start, goal, margin, false).Run();
  in.nodes += out.nodes;
  return in;
}
