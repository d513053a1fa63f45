#include "platform/pilot/PathPlanner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <span>

#include "platform/pilot/DubinsWays.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kUnreached = std::numeric_limits<float>::infinity();
// Fractions of the usable lock the search steers with.
constexpr float kSteers[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
// Metres between the outline checks along an arc: well under the car's length and the margin's
// sweep, so no outline slips between two checks.
constexpr float kCheckEvery = 0.5f;
// A finish's checks go every this many of them first (a power of two).
constexpr int kCoarsestCheck = 8;
// Metres of the cells in which the search notes the outlines within a car's reach.
constexpr float kRoomCell = 0.5f;
constexpr float kRoomSlack = 0.01f;
constexpr uint8_t kDiscUnknown = 0;
constexpr uint8_t kDiscFree = 1;
constexpr uint8_t kDiscBlocked = 2;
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
    StartDistances();
    pages_.assign(static_cast<size_t>(nx_) * nz_, -1);
    roomAcross_ = static_cast<int32_t>(std::ceil(nx_ * settings_.cell / kRoomCell));
    roomAlong_ = static_cast<int32_t>(std::ceil(nz_ * settings_.cell / kRoomCell));
    rooms_.assign(static_cast<size_t>(roomAcross_) * roomAlong_, Room{});
    nodes_.push_back({start_, 0.0f, -1, 0.0f, false, false});
    open_.push({Heuristic(start_), 0});
    PlanResult result;
    while (!open_.empty() && open_.top().f < finishCost_) {
      const int32_t id = open_.top().node;
      open_.pop();
      const int32_t state = State(nodes_[id].axle);
      Visit& visit = At(state);
      if (visit.closed) continue;
      visit.closed = true;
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

  // A room cell's outlines: `count` of the nearby ones from `first`; `first` < 0 before asked.
  struct Room {
    int32_t first = -1;
    int32_t count = 0;
  };

  bool Clear(const CarPose& axle) {
    const GroundOutline footprint =
        planner_.Footprint(axle, planner_.OutlineCentre() - planner_.car_.rearAxle);
    const Room* room = RoomAround(footprint.centre);
    if (!room) return !lot_.Blocks(footprint, margin_);
    if (room->count == 0) return true;
    const std::span<const uint32_t> near(nearby_.data() + room->first, room->count);
    return !lot_.Blocks(footprint, margin_, near);
  }

  // The outlines within reach of a car centred anywhere in the room cell round `at`, found when
  // the cell is first asked about: a pose is checked against those only, and on an open lot
  // most cells have none. Null outside the searched area.
  const Room* RoomAround(glm::vec2 at) {
    const glm::vec2 offset = (at - low_) / kRoomCell;
    const int32_t ix = static_cast<int32_t>(std::floor(offset.x));
    const int32_t iz = static_cast<int32_t>(std::floor(offset.y));
    if (ix < 0 || iz < 0 || ix >= roomAcross_ || iz >= roomAlong_) return nullptr;
    Room& room = rooms_[static_cast<size_t>(iz) * roomAcross_ + ix];
    if (room.first < 0) {
      const glm::vec2 centre = low_ + (glm::vec2(ix, iz) + 0.5f) * kRoomCell;
      const glm::vec2 half = planner_.HalfOutline() + margin_;
      // The grown outline's corners, from anywhere in the cell, and a hair for rounding.
      const float reach = glm::length(half) + kRoomCell * std::sqrt(0.5f) + kRoomSlack;
      room.first = static_cast<int32_t>(nearby_.size());
      lot_.Touching(GroundOutline::Disc(centre, reach), nearby_);
      room.count = static_cast<int32_t>(nearby_.size()) - room.first;
    }
    return &room;
  }

  int32_t Cell(glm::vec2 at) const {
    const int32_t ix = static_cast<int32_t>(std::floor((at.x - low_.x) / settings_.cell));
    const int32_t iz = static_cast<int32_t>(std::floor((at.y - low_.y) / settings_.cell));
    if (ix < 0 || iz < 0 || ix >= nx_ || iz >= nz_) return -1;
    return iz * nx_ + ix;
  }

  // What the search knows of a state: the cheapest cost found to it, and whether it was expanded.
  // The records of a cell's headings are made when the search first reaches the cell, so that a
  // search of a few poses does not pay for the whole area.
  struct Visit {
    float g = kUnreached;
    bool closed = false;
  };

  Visit& At(int32_t state) {
    const int32_t headings = settings_.headings;
    int32_t& page = pages_[static_cast<size_t>(state / headings)];
    if (page < 0) {
      page = static_cast<int32_t>(visits_.size());
      visits_.resize(visits_.size() + static_cast<size_t>(headings));
    }
    return visits_[static_cast<size_t>(page + state % headings)];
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

  // Distances from the cells to the goal's cell for a disc a little narrower than the car,
  // around the outlines: what the search aims along, so that it does not dig into dead ends.
  // They are found outwards from the goal only as far as the search asks (a short search looks
  // at a few cells of a wide area); in Dijkstra's order, so a cell's distance is final once the
  // cell is taken from the queue.
  void StartDistances() {
    const size_t cells = static_cast<size_t>(nx_) * nz_;
    distance_.assign(cells, kUnreached);
    taken_.assign(cells, 0);
    discs_.assign(cells, kDiscUnknown);
    const int32_t goal = Cell(goal_.at());
    if (goal < 0) return;
    distance_[goal] = 0.0f;
    distanceQueue_.push({0.0f, goal});
  }

  float DistanceAt(int32_t cell) {
    while (!taken_[cell] && !distanceQueue_.empty()) TakeNearest();
    return distance_[cell];
  }

  void TakeNearest() {
    const auto [d, cell] = distanceQueue_.top();
    distanceQueue_.pop();
    if (d > distance_[cell]) return;
    taken_[cell] = 1;
    const float diagonal = settings_.cell * std::sqrt(2.0f);
    const int32_t ix = cell % nx_, iz = cell / nx_;
    for (int32_t dz = -1; dz <= 1; ++dz) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t x = ix + dx, z = iz + dz;
        if ((dx == 0 && dz == 0) || x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
        const int32_t next = z * nx_ + x;
        if (DiscBlocked(next)) continue;
        const float nd = d + (dx != 0 && dz != 0 ? diagonal : settings_.cell);
        if (nd < distance_[next]) {
          distance_[next] = nd;
          distanceQueue_.push({nd, next});
        }
      }
    }
  }

  bool DiscBlocked(int32_t cell) {
    uint8_t& disc = discs_[static_cast<size_t>(cell)];
    if (disc == kDiscUnknown) {
      const glm::vec2 centre = low_ + (glm::vec2(cell % nx_, cell / nx_) + 0.5f) * settings_.cell;
      const float radius = planner_.car_.halfWidth * 0.7f;
      disc = lot_.Blocks(GroundOutline::Disc(centre, radius)) ? kDiscBlocked : kDiscFree;
    }
    return disc == kDiscBlocked;
  }

  float Heuristic(const CarPose& axle) {
    const int32_t cell = Cell(axle.at());
    const float straight = glm::length(goal_.at() - axle.at());
    const float around = cell < 0 ? kUnreached : DistanceAt(cell);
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
    const glm::vec2 sinCos = PlannedPath::SinCos(from.axle.yaw);
    for (bool reverse : {false, true}) {
      for (float share : kSteers) {
        const float curvature = share / planner_.radius_;
        CarPose end;
        if (!ArcClear(from.axle, sinCos, curvature, settings_.step, reverse, end)) continue;
        const int32_t state = State(end);
        if (state < 0) continue;
        Visit& visit = At(state);
        if (visit.closed) continue;
        const float g = from.g + Cost(from, curvature, reverse, settings_.step);
        if (g >= visit.g) continue;
        visit.g = g;
        nodes_.push_back({end, g, id, curvature, reverse, true});
        open_.push({g + Heuristic(end), static_cast<int32_t>(nodes_.size() - 1)});
      }
    }
  }

  // The end first: an arc that runs into an outline mostly ends in it, and one check tells.
  bool ArcClear(const CarPose& from, glm::vec2 sinCos, float curvature, float length, bool reverse,
                CarPose& end) {
    end = PlannedPath::Along(from, sinCos, curvature, length, reverse);
    if (!Clear(end)) return false;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kCheckEvery)));
    for (int i = 1; i < steps; ++i) {
      const float d = length * (static_cast<float>(i) / static_cast<float>(steps));
      if (!Clear(PlannedPath::Along(from, sinCos, curvature, d, reverse))) return false;
    }
    return true;
  }

  // The same poses as ArcClear along each piece, looked at coarse to fine: every eighth first,
  // then the ones halfway between, and so on. A car that meets an outline overlaps it over
  // several poses in a row, so a blocked way, which most tried finishes are, shows in a few
  // checks.
  bool WayClear(const CarPose& from, const DubinsWays::Way& way) {
    struct Stretch {
      CarPose from;
      glm::vec2 sinCos;
      float curvature;
      float length;
      int steps;
    };
    std::array<Stretch, 3> stretches{};
    size_t count = 0;
    CarPose at = from;
    for (const DubinsWays::Piece& piece : way.pieces) {
      if (piece.length <= 0.0f) continue;
      const int steps = std::max(1, static_cast<int>(std::ceil(piece.length / kCheckEvery)));
      stretches[count++] = {at, PlannedPath::SinCos(at.yaw), piece.curvature, piece.length, steps};
      at = PlannedPath::Along(at, piece.curvature, piece.length, way.reverse);
    }
    for (int stride = kCoarsestCheck; stride >= 1; stride /= 2) {
      for (size_t k = 0; k < count; ++k) {
        const Stretch& s = stretches[k];
        for (int i = stride; i <= s.steps; i += stride) {
          if (stride != kCoarsestCheck && i % (2 * stride) == 0) continue;  // looked at already
          const float d = s.length * (static_cast<float>(i) / static_cast<float>(s.steps));
          if (!Clear(PlannedPath::Along(s.from, s.sinCos, s.curvature, d, way.reverse))) {
            return false;
          }
        }
      }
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
  std::vector<uint8_t> taken_;  // by cell: whether its distance is final
  std::vector<uint8_t> discs_;  // by cell: kDiscUnknown, kDiscFree or kDiscBlocked
  using DistanceEntry = std::pair<float, int32_t>;
  std::priority_queue<DistanceEntry, std::vector<DistanceEntry>, std::greater<>> distanceQueue_;
  std::vector<Room> rooms_;
  std::vector<uint32_t> nearby_;  // the rooms' outlines
  int32_t roomAcross_ = 0;
  int32_t roomAlong_ = 0;
  std::vector<int32_t> pages_;  // by cell: its headings' first visit, or -1 before any
  std::vector<Visit> visits_;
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
  return !lot.Blocks(Footprint(pose, ahead), margin);
}

GroundOutline PathPlanner::Footprint(const CarPose& pose, float ahead) const {
  // One sine and cosine: this runs for every pose the search looks at.
  const float s = std::sin(pose.yaw), c = std::cos(pose.yaw);
  return {pose.at() + ahead * glm::vec2(s, c), HalfOutline(), {c, -s}, false};
}

glm::vec2 PathPlanner::HalfOutline() const {
  return {car_.halfWidth, (car_.front - car_.back) * 0.5f};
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
