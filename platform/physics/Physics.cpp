#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/Registry.h"
#include "platform/Transform.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSkin = 0.01f;  // contacts this close still count as touching

// Enabled colliders in the order they were enabled. A disabled one leaves a hole
// (nullptr), closed up, keeping the order, the next time the list is read: a scene
// unloading disables its colliders one after another, and shifting the rest down
// each time made that quadratic.
std::vector<Collider*>& Live() {
  static std::vector<Collider*> live;
  return live;
}
size_t& LiveHoles() {
  static size_t holes = 0;
  return holes;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Get(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Axis(int i) {
  return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 < 1e-12f) return a;
  return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  Vector3 m = o - c;
  float b = Vector3::Dot(m, d);
  float cc = m.sqrMagnitude() - r * r;
  if (cc <= 0 || b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// Narrows [t0, t1] to the part of the ray o + d t inside the box; false when
// nothing of it is inside.
bool ClipRayToBounds(const Vector3& o, const Vector3& d, const Bounds& b, float& t0, float& t1) {
  for (int i = 0; i < 3; ++i) {
    float oi = Get(o, i), di = Get(d, i), lo = Get(b.min, i), hi = Get(b.max, i);
    if (std::fabs(di) < 1e-12f) {
      if (oi < lo || oi > hi) return false;
      continue;
    }
    float ta = (lo - oi) / di, tb = (hi - oi) / di;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Ray against the box's bounds over [0, maxDistance] (the broad-phase filter).
bool RayBounds(const Vector3& o, const Vector3& d, float maxDistance, const Bounds& b) {
  float t0 = 0, t1 = maxDistance;
  return ClipRayToBounds(o, d, b, t0, t1);
}

bool RayCapsule(const Vector3& o, const Vector3& d, float maxDistance, const WorldCapsule& c,
                float& distance, Vector3& normal) {
  if ((o - ClosestOnSegment(c.a, c.b, o)).magnitude() <= c.radius) return false;  // inside
  float best = kInf;
  float t;
  for (const Vector3* end : {&c.a, &c.b})
    if (RaySphere(o, d, *end, c.radius, t) && t < best) best = t;
  // The side of the cylinder between the two ends.
  Vector3 ba = c.b - c.a, oa = o - c.a;
  float baba = Vector3::Dot(ba, ba), bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa);
  float qa = baba - bard * bard;
  if (baba > 1e-12f && qa > 1e-9f) {
    float qb = baba * Vector3::Dot(oa, d) - baoa * bard;
    float qc = baba * oa.sqrMagnitude() - baoa * baoa - c.radius * c.radius * baba;
    float h = qb * qb - qa * qc;
    if (h >= 0) {
      t = (-qb - std::sqrt(h)) / qa;
      float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba && t < best) best = t;
    }
  }
  // Nothing met (best still infinite) is a miss even for an unbounded ray.
  if (best == kInf || best > maxDistance) return false;
  distance = best;
  Vector3 p = o + d * best;
  normal = (p - ClosestOnSegment(c.a, c.b, p)).normalized();
  return true;
}

Vector3 CapsuleClosest(const WorldCapsule& c, const Vector3& p) {
  Vector3 q = ClosestOnSegment(c.a, c.b, p);
  Vector3 d = p - q;
  float m = d.magnitude();
  return m <= c.radius ? p : q + d / m * c.radius;
}

Bounds CapsuleBounds(const WorldCapsule& c) {
  Vector3 r{c.radius, c.radius, c.radius};
  Vector3 lo{std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y), std::min(c.a.z, c.b.z)};
  Vector3 hi{std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y), std::max(c.a.z, c.b.z)};
  return {lo - r, hi + r};
}

bool InMask(const Collider* c, int mask) {
  int layer = c->gameObject()->layer;
  return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

}  // namespace

// ---- broad phase ----

// A uniform grid of world cells, each listing the colliders whose world boxes
// reach into it; colliders too large for it (or not finite) are in one list met
// by every query. Entries are refreshed lazily before a query: colliders whose
// transform (or an ancestor's) was written since, newly enabled ones, and once a
// frame every collider, for shape sizes written by code.
struct BroadPhase {
  static constexpr float kCell = 4.0f;
  static constexpr int64_t kMaxCells = 512;   // more: filed as large
  static constexpr int32_t kLimit = 1 << 20;  // cell coordinates stay within +-kLimit

  // Cell key -> place in cells: open addressing with linear probes in a
  // power-of-two table, kept under half full. Cells are never removed. A query
  // looks up every cell it reaches, so this is on the path of every move.
  struct CellIndex {
    static constexpr uint64_t kFree = ~uint64_t{0};  // no key reaches it (63 bits)
    std::vector<uint64_t> keys;
    std::vector<uint32_t> values;
    size_t count = 0;
    static size_t Slot(uint64_t k, size_t mask) {
      k ^= k >> 33;
      k *= 0xff51afd7ed558ccdULL;
      k ^= k >> 33;
      return static_cast<size_t>(k) & mask;
    }
    const uint32_t* Find(uint64_t k) const {
      if (keys.empty()) return nullptr;
      const size_t mask = keys.size() - 1;
      for (size_t i = Slot(k, mask);; i = (i + 1) & mask) {
        if (keys[i] == k) return &values[i];
        if (keys[i] == kFree) return nullptr;
      }
    }
    // The value of k, set to v when k is new; whether it was.
    std::pair<uint32_t, bool> Insert(uint64_t k, uint32_t v) {
      if (const uint32_t* found = Find(k)) return {*found, false};
      if ((count + 1) * 2 > keys.size()) Grow();
      const size_t mask = keys.size() - 1;
      size_t i = Slot(k, mask);
      while (keys[i] != kFree) i = (i + 1) & mask;
      keys[i] = k;
      values[i] = v;
      ++count;
      return {v, true};
    }
    void Grow() {
      std::vector<uint64_t> oldKeys(std::max<size_t>(keys.size() * 2, 64), kFree);
      std::vector<uint32_t> oldValues(oldKeys.size());
      oldKeys.swap(keys);
      oldValues.swap(values);
      const size_t mask = keys.size() - 1;
      for (size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldKeys[j] == kFree) continue;
        size_t i = Slot(oldKeys[j], mask);
        while (keys[i] != kFree) i = (i + 1) & mask;
        keys[i] = oldKeys[j];
        values[i] = oldValues[j];
      }
    }
  };
  // A cell's colliders, the first few in place: walking into a cell nobody was in
  // before allocates nothing, and a steady frame none at all.
  struct CellList {
    static constexpr uint32_t kInline = 5;
    Collider* in[kInline];
    uint32_t n = 0;
    std::vector<Collider*> heap;  // all of them, once there were more than kInline
    Collider** begin() { return heap.empty() ? in : heap.data(); }
    Collider** end() { return begin() + n; }
    void push_back(Collider* c) {
      if (heap.empty() && n < kInline) {
        in[n++] = c;
        return;
      }
      if (heap.empty()) heap.assign(in, in + n);
      heap.push_back(c);
      ++n;
    }
    void Erase(Collider* c) {
      Collider** it = std::find(begin(), end(), c);
      if (it == end()) return;
      *it = *(end() - 1);
      if (!heap.empty()) heap.pop_back();
      --n;
    }
  };
  CellIndex index;
  std::vector<CellList> cells;
  std::vector<Collider*> large;
  std::vector<Collider*> dirty;
  std::unordered_map<const Transform*, std::vector<Collider*>> hosts;
  std::vector<Transform*> changed;                  // scratch
  int32_t lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};  // cells ever used
  const Engine* sweptEngine = nullptr;
  int sweptFrame = -1;
  uint32_t mark = 0;

  static uint64_t Key(int32_t x, int32_t y, int32_t z) {
    auto u = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + kLimit)); };
    return u(x) | (u(y) << 21) | (u(z) << 42);
  }
  static int32_t CellOf(double v) {
    const double c = std::floor(v / kCell);
    return static_cast<int32_t>(
        std::clamp(c, -static_cast<double>(kLimit), static_cast<double>(kLimit - 1)));
  }
  CellList* Cell(int32_t x, int32_t y, int32_t z) {
    const uint32_t* i = index.Find(Key(x, y, z));
    return i ? &cells[*i] : nullptr;
  }
  CellList& CellOrNew(int32_t x, int32_t y, int32_t z) {
    auto [i, added] = index.Insert(Key(x, y, z), static_cast<uint32_t>(cells.size()));
    if (added) cells.emplace_back();
    return cells[i];
  }

  void MarkDirty(Collider* c) {
    if (c->dirtySlot_ >= 0) return;
    c->dirtySlot_ = static_cast<int32_t>(dirty.size());
    dirty.push_back(c);
  }
  void Add(Collider* c) {
    Transform* t = c->transform();
    c->host_ = t;
    c->mark_ = 0;
    t->AddPlacementWatcher();
    hosts[t].push_back(c);
    MarkDirty(c);
  }
  void Remove(Collider* c) {
    Unfile(c);
    if (c->dirtySlot_ >= 0) {
      Collider* last = dirty.back();
      dirty[static_cast<size_t>(c->dirtySlot_)] = last;
      last->dirtySlot_ = c->dirtySlot_;
      dirty.pop_back();
      c->dirtySlot_ = -1;
    }
    if (auto it = hosts.find(c->host_); it != hosts.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), c), v.end());
      if (v.empty()) hosts.erase(it);
      // A collider no longer alive goes with its whole object: the transform may be
      // gone already and is not touched.
      if (c->alive() && c->transform() == c->host_) c->transform()->RemovePlacementWatcher();
    }
  }
  static void Erase(std::vector<Collider*>& v, Collider* c) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  void Unfile(Collider* c) {
    if (!c->filed_) return;
    c->filed_ = false;
    if (c->large_) {
      Erase(large, c);
      return;
    }
    for (int32_t z = c->cellLo_[2]; z <= c->cellHi_[2]; ++z)
      for (int32_t y = c->cellLo_[1]; y <= c->cellHi_[1]; ++y)
        for (int32_t x = c->cellLo_[0]; x <= c->cellHi_[0]; ++x)
          if (auto* cell = Cell(x, y, z)) cell->Erase(c);
  }
  // The cells a box reaches into, widened a little so that a ray walked through
  // the grid in floating point never skips a cell the box touches.
  static bool Range(const Bounds& b, int32_t clo[3], int32_t chi[3]) {
    int64_t count = 1;
    for (int i = 0; i < 3; ++i) {
      const double mn = Get(b.min, i), mx = Get(b.max, i);
      if (!std::isfinite(mn) || !std::isfinite(mx) || mn > mx) return false;
      const double pad = 1e-3 + 1e-5 * std::max(std::fabs(mn), std::fabs(mx));
      clo[i] = CellOf(mn - pad);
      chi[i] = CellOf(mx + pad);
      count *= static_cast<int64_t>(chi[i]) - clo[i] + 1;
      if (count > kMaxCells) return false;
    }
    return true;
  }
  void File(Collider* c) {
    const Bounds& b = c->worldBounds();
    // Filed from this very box already: a kept box that did not move.
    if (c->filed_ && c->filedGen_ == c->keptGen_) return;
    c->filedGen_ = c->keptGen_;
    int32_t clo[3], chi[3];
    const bool fits = Range(b, clo, chi);
    if (c->filed_ && c->large_ == !fits &&
        (!fits || (std::equal(clo, clo + 3, c->cellLo_) && std::equal(chi, chi + 3, c->cellHi_))))
      return;
    Unfile(c);
    c->filed_ = true;
    c->large_ = !fits;
    if (!fits) {
      large.push_back(c);
      return;
    }
    const bool first = hi[0] < lo[0];
    for (int i = 0; i < 3; ++i) {
      c->cellLo_[i] = clo[i];
      c->cellHi_[i] = chi[i];
      lo[i] = first ? clo[i] : std::min(lo[i], clo[i]);
      hi[i] = first ? chi[i] : std::max(hi[i], chi[i]);
    }
    for (int32_t z = clo[2]; z <= chi[2]; ++z)
      for (int32_t y = clo[1]; y <= chi[1]; ++y)
        for (int32_t x = clo[0]; x <= chi[0]; ++x) CellOrNew(x, y, z).push_back(c);
  }
  void MarkSubtree(Transform* t) {
    if (!t->subtreeWatched()) return;
    if (t->placementWatched())
      if (auto it = hosts.find(t); it != hosts.end())
        for (Collider* c : it->second) MarkDirty(c);
    for (Transform* child : t->children()) MarkSubtree(child);
  }
  // Brings every entry up to date.
  void Sync() {
    changed.clear();
    Transform::TakeChanged(changed);
    if (!hosts.empty())
      for (Transform* t : changed) MarkSubtree(t);
    if (const Engine* e = Engine::CurrentOrNull();
        e && (e != sweptEngine || e->time().frameCount != sweptFrame)) {
      sweptEngine = e;
      sweptFrame = e->time().frameCount;
      // Sizes written straight into a shape's fields: only those whose key moved are
      // filed again (the setters mark theirs at once).
      for (Collider* c : Collider::All())
        if (c->dirtySlot_ < 0 && c->ShapeMoved()) MarkDirty(c);
    }
    for (Collider* c : dirty) {
      c->dirtySlot_ = -1;
      File(c);
    }
    dirty.clear();
  }
  uint32_t NextMark() {
    if (++mark == 0) {  // wrapped: forget every old mark
      for (Collider* c : Collider::All()) c->mark_ = 0;
      mark = 1;
    }
    return mark;
  }
  // Every collider whose cells meet the box (and every large one), each once, in
  // enable order. A superset: callers test the boxes themselves.
  void Near(const Bounds& box, std::vector<Collider*>& out) {
    Sync();
    out.clear();
    const uint32_t m = NextMark();
    out.insert(out.end(), large.begin(), large.end());
    int32_t clo[3], chi[3];
    bool walk = hi[0] >= lo[0];
    int64_t count = 1;
    for (int i = 0; walk && i < 3; ++i) {
      const double mn = Get(box.min, i), mx = Get(box.max, i);
      if (std::isnan(mn) || std::isnan(mx)) {
        walk = false;
        break;
      }
      clo[i] = std::max(lo[i], CellOf(mn));
      chi[i] = std::min(hi[i], CellOf(mx));
      if (clo[i] > chi[i]) walk = false;
      count *= static_cast<int64_t>(chi[i]) - clo[i] + 1;
    }
    if (walk && count > static_cast<int64_t>(Collider::All().size()) * 2 + 64) {
      // Cheaper to take everyone than to visit that many cells.
      out.assign(Collider::All().begin(), Collider::All().end());
      return;
    }
    for (Collider* c : out) c->mark_ = m;
    if (walk)
      for (int32_t z = clo[2]; z <= chi[2]; ++z)
        for (int32_t y = clo[1]; y <= chi[1]; ++y)
          for (int32_t x = clo[0]; x <= chi[0]; ++x)
            if (auto* cell = Cell(x, y, z))
              for (Collider* c : *cell)
                if (c->mark_ != m) {
                  c->mark_ = m;
                  out.push_back(c);
                }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
  }
  // Walks the cells along the ray o + d t for t in [0, maxT], nearest first:
  // visit(cell, entry t) returns false to stop. Returns false when the walk was
  // not made because it would cross more cells than there are colliders.
  template <class F>
  bool Walk(const Vector3& o, const Vector3& d, float maxT, F&& visit) {
    if (hi[0] < lo[0]) return true;
    const Bounds region{Vector3{lo[0] * kCell, lo[1] * kCell, lo[2] * kCell},
                        Vector3{(hi[0] + 1) * kCell, (hi[1] + 1) * kCell, (hi[2] + 1) * kCell}};
    float t0 = 0, t1 = maxT;
    if (!ClipRayToBounds(o, d, region, t0, t1)) return true;
    double span = 3;
    for (int i = 0; i < 3; ++i) span += (t1 - t0) * std::fabs(Get(d, i)) / kCell;
    if (span > static_cast<double>(Collider::All().size()) * 2 + 64) return false;
    int32_t cell[3], step[3];
    double tMax[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
      const double oi = Get(o, i), di = Get(d, i);
      cell[i] = std::clamp(CellOf(oi + di * t0), lo[i], hi[i]);
      if (di > 0) {
        step[i] = 1;
        tMax[i] = ((cell[i] + 1) * static_cast<double>(kCell) - oi) / di;
        tDelta[i] = kCell / di;
      } else if (di < 0) {
        step[i] = -1;
        tMax[i] = (cell[i] * static_cast<double>(kCell) - oi) / di;
        tDelta[i] = -kCell / di;
      } else {
        step[i] = 0;
        tMax[i] = tDelta[i] = std::numeric_limits<double>::infinity();
      }
    }
    double entry = t0;
    for (;;) {
      if (auto* c = Cell(cell[0], cell[1], cell[2]))
        if (!visit(*c, static_cast<float>(entry))) return true;
      const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
      entry = tMax[a];
      if (!(entry <= t1)) return true;
      cell[a] += step[a];
      if (cell[a] < lo[a] || cell[a] > hi[a]) return true;
      tMax[a] += tDelta[a];
    }
  }
};

namespace {
BroadPhase& Grid() {
  static BroadPhase grid;
  return grid;
}
}  // namespace

// ---- Collider ----

bool Collider::participating() const { return slot_ >= 0; }

void Collider::OnEnable() {
  if (slot_ >= 0) return;
  slot_ = static_cast<int32_t>(Live().size());
  Live().push_back(this);
  Grid().Add(this);
}

void Collider::OnDisable() {
  if (slot_ < 0) return;
  Grid().Remove(this);
  // Keep the enable order: queries and events run in a deterministic sequence.
  Live()[static_cast<size_t>(slot_)] = nullptr;
  ++LiveHoles();
  slot_ = -1;
}

Collider::~Collider() { Collider::OnDisable(); }

const std::vector<Collider*>& Collider::All() {
  auto& live = Live();
  if (LiveHoles() == 0) return live;
  size_t keep = 0;
  for (Collider* c : live)
    if (c) {
      c->slot_ = static_cast<int32_t>(keep);
      live[keep++] = c;
    }
  live.resize(keep);
  LiveHoles() = 0;
  return live;
}

bool Collider::ShapeMoved() const {
  // A box a query computed since the filing (after such a write) is not filed yet.
  if (!filed_ || filedGen_ != keptGen_ || !hasKept_) return true;
  ShapeKey key;
  return !KeyOf(key) || !(key == keptKey_);
}

void Collider::ShapeChanged() {
  if (slot_ >= 0) Grid().MarkDirty(this);
}

void Collider::SetCenter(const Vector3& c) {
  center = c;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
  size = s;
  ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
  radius = r;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
  radius = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int d) {
  direction = d;
  ShapeChanged();
}
void Terrain::SetSize(const Vector3& s) {
  size = s;
  ShapeChanged();
}
void CharacterController::SetRadius(float r) {
  radius = r;
  ShapeChanged();
}
void CharacterController::SetHeight(float h) {
  height = h;
  ShapeChanged();
}

const Bounds& Collider::worldBounds() const {
  ShapeKey key;
  if (!KeyOf(key)) {
    kept_ = bounds();
    hasKept_ = false;
    ++keptGen_;
    return kept_;
  }
  if (hasKept_ && key == keptKey_ && (key.placed || transform()->worldChangeStamp() <= keptAt_))
    return kept_;
  keptAt_ = Transform::ChangeCounter();
  const Bounds b = bounds();
  // A turn or a write of the same place leaves the box as it was: the grid's
  // filing of it still holds.
  if (!hasKept_ || !(b.min == kept_.min && b.max == kept_.max)) ++keptGen_;
  kept_ = b;
  keptKey_ = key;
  hasKept_ = true;
  return kept_;
}

bool BoxCollider::KeyOf(ShapeKey& key) const {
  key.center = center;
  key.size[0] = size.x;
  key.size[1] = size.y;
  key.size[2] = size.z;
  return true;
}
bool SphereCollider::KeyOf(ShapeKey& key) const {
  key.center = center;
  key.size[0] = radius;
  return true;
}
bool CapsuleCollider::KeyOf(ShapeKey& key) const {
  key.center = center;
  key.size[0] = radius;
  key.size[1] = height;
  key.size[2] = static_cast<float>(direction);
  return true;
}
bool Terrain::KeyOf(ShapeKey& key) const {
  // A height field's box follows from every height: only the flat plane is kept.
  if (field()) return false;
  key.size[0] = size.x;
  key.size[1] = size.y;
  key.size[2] = size.z;
  key.size[3] = static_cast<float>(resolution);
  return true;
}
bool CharacterController::KeyOf(ShapeKey& key) const {
  key.center = center;
  key.size[0] = radius;
  key.size[1] = height;
  // A turn of the object leaves the box as it was: only where it stands counts.
  key.at = transform()->position();
  key.placed = true;
  return true;
}

// ---- BoxCollider ----

namespace {
struct Obb {
  Vector3 c, h;
  Quaternion q;
};
Obb BoxOf(const BoxCollider& b) {
  Transform* t = b.transform();
  return {t->TransformPoint(b.center), Abs(Vector3::Scale(b.size, t->lossyScale())) * 0.5f,
          t->rotation()};
}
}  // namespace

Bounds BoxCollider::bounds() const {
  Obb o = BoxOf(*this);
  Vector3 e = Abs(o.q * Vector3::right()) * o.h.x + Abs(o.q * Vector3::up()) * o.h.y +
              Abs(o.q * Vector3::forward()) * o.h.z;
  return {o.c - e, o.c + e};
}

bool BoxCollider::RaycastShape(const Vector3& origin, const Vector3& dir, float maxDistance,
                               float& distance, Vector3& normal) const {
  Obb b = BoxOf(*this);
  Quaternion inv = b.q.Inverse();
  Vector3 o = inv * (origin - b.c), d = inv * dir;
  float tEnter = -kInf, tExit = kInf;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = Get(o, i), di = Get(d, i), hi = Get(b.h, i);
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > hi) return false;
      continue;
    }
    float ta = (-hi - oi) / di, tb = (hi - oi) / di;
    if (ta > tb) std::swap(ta, tb);
    if (ta > tEnter) {
      tEnter = ta;
      axis = i;
      sign = di > 0 ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, tb);
  }
  if (axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
  distance = tEnter;
  normal = b.q * (Axis(axis) * sign);
  return true;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& p) const {
  Obb b = BoxOf(*this);
  Vector3 l = b.q.Inverse() * (p - b.c);
  l = {Mathf::Clamp(l.x, -b.h.x, b.h.x), Mathf::Clamp(l.y, -b.h.y, b.h.y),
       Mathf::Clamp(l.z, -b.h.z, b.h.z)};
  return b.c + b.q * l;
}

// ---- SphereCollider ----

namespace {
void SphereOf(const SphereCollider& s, Vector3& c, float& r) {
  Transform* t = s.transform();
  Vector3 sc = Abs(t->lossyScale());
  c = t->TransformPoint(s.center);
  r = std::fabs(s.radius) * std::max({sc.x, sc.y, sc.z});
}
}  // namespace

Bounds SphereCollider::bounds() const {
  Vector3 c;
  float r;
  SphereOf(*this, c, r);
  return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

bool SphereCollider::RaycastShape(const Vector3& o, const Vector3& d, float maxDistance,
                                  float& distance, Vector3& normal) const {
  Vector3 c;
  float r, t;
  SphereOf(*this, c, r);
  if (!RaySphere(o, d, c, r, t) || t > maxDistance) return false;
  distance = t;
  normal = (o + d * t - c).normalized();
  return true;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& p) const {
  Vector3 c;
  float r;
  SphereOf(*this, c, r);
  return CapsuleClosest({c, c, r}, p);
}

// ---- CapsuleCollider ----

WorldCapsule CapsuleCollider::worldCapsule() const {
  Transform* t = transform();
  int dir = Mathf::Clamp(direction, 0, 2);
  Vector3 s = Abs(t->lossyScale());
  float along = Get(s, dir);
  float across = std::max(Get(s, (dir + 1) % 3), Get(s, (dir + 2) % 3));
  float r = std::fabs(radius) * across;
  float half = std::max(std::fabs(height) * along * 0.5f - r, 0.0f);
  Vector3 c = t->TransformPoint(center);
  Vector3 axis = t->rotation() * Axis(dir);
  return {c - axis * half, c + axis * half, r};
}

Bounds CapsuleCollider::bounds() const { return CapsuleBounds(worldCapsule()); }
bool CapsuleCollider::RaycastShape(const Vector3& o, const Vector3& d, float maxDistance,
                                   float& distance, Vector3& normal) const {
  return RayCapsule(o, d, maxDistance, worldCapsule(), distance, normal);
}
Vector3 CapsuleCollider::ClosestPoint(const Vector3& p) const {
  return CapsuleClosest(worldCapsule(), p);
}

// ---- Terrain ----

float Terrain::SampleHeight(const Vector3& w) const {
  Vector3 o = transform()->position();
  if (!field()) return o.y;
  float fx =
      size.x > 0 ? Mathf::Clamp01((w.x - o.x) / size.x) * static_cast<float>(resolution - 1) : 0;
  float fz =
      size.z > 0 ? Mathf::Clamp01((w.z - o.z) / size.z) * static_cast<float>(resolution - 1) : 0;
  int i0 = std::min(static_cast<int>(fx), resolution - 2);
  int j0 = std::min(static_cast<int>(fz), resolution - 2);
  float u = fx - static_cast<float>(i0), v = fz - static_cast<float>(j0);
  auto h = [&](int i, int j) { return heights[static_cast<size_t>(j * resolution + i)]; };
  float lo = h(i0, j0) + (h(i0 + 1, j0) - h(i0, j0)) * u;
  float hi = h(i0, j0 + 1) + (h(i0 + 1, j0 + 1) - h(i0, j0 + 1)) * u;
  return o.y + (lo + (hi - lo) * v) * size.y;
}

Vector3 Terrain::NormalAt(const Vector3& w) const {
  if (!field()) return Vector3::up();
  float ex = std::max(size.x / static_cast<float>(resolution - 1), 1e-3f) * 0.01f;
  float ez = std::max(size.z / static_cast<float>(resolution - 1), 1e-3f) * 0.01f;
  float dx = SampleHeight(w + Vector3{ex, 0, 0}) - SampleHeight(w - Vector3{ex, 0, 0});
  float dz = SampleHeight(w + Vector3{0, 0, ez}) - SampleHeight(w - Vector3{0, 0, ez});
  return Vector3{-dx / (2 * ex), 1, -dz / (2 * ez)}.normalized();
}

Bounds Terrain::bounds() const {
  Vector3 o = transform()->position();
  float lo = 0, hi = 0;
  if (field()) {
    auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
    lo = *mn * size.y;
    hi = *mx * size.y;
  }
  return {{o.x, o.y + lo, o.z}, {o.x + size.x, o.y + hi, o.z + size.z}};
}

bool Terrain::RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                           Vector3& normal) const {
  Bounds b = bounds();
  auto inArea = [&](const Vector3& p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
  };
  if (inArea(o) && o.y < SampleHeight(o)) return false;  // starts under the ground
  if (!field()) {
    if (std::fabs(d.y) < 1e-12f) return false;
    float t = (b.min.y - o.y) / d.y;
    if (t < 0 || t > maxDistance || !inArea(o + d * t)) return false;
    distance = t;
    normal = Vector3::up();
    return true;
  }
  // March through the height field's box, then bisect the first crossing.
  float t0 = 0, t1 = std::min(maxDistance, 1e6f);
  if (!ClipRayToBounds(o, d, b, t0, t1)) return false;
  float cell = std::min(size.x, size.z) / static_cast<float>(resolution - 1);
  float step = std::max(cell * 0.25f, 1e-3f);
  auto above = [&](float t) {
    Vector3 p = o + d * t;
    return p.y - SampleHeight(p);
  };
  float prev = t0;
  if (above(prev) <= 0) {
    distance = prev;
    normal = NormalAt(o + d * prev);
    return true;
  }
  for (float t = std::min(t0 + step, t1);; t = std::min(t + step, t1)) {
    if (above(t) <= 0) {
      float lo = prev, hi = t;
      for (int k = 0; k < 30; ++k) {
        float mid = (lo + hi) * 0.5f;
        (above(mid) > 0 ? lo : hi) = mid;
      }
      distance = hi;
      normal = NormalAt(o + d * hi);
      return true;
    }
    if (t >= t1) return false;
    prev = t;
  }
}

Vector3 Terrain::ClosestPoint(const Vector3& p) const {
  Bounds b = bounds();
  Vector3 q{Mathf::Clamp(p.x, b.min.x, b.max.x), p.y, Mathf::Clamp(p.z, b.min.z, b.max.z)};
  float h = SampleHeight(q);
  if (q.x == p.x && q.z == p.z && p.y <= h) return p;
  q.y = h;
  return q;
}

// ---- CharacterController ----

WorldCapsule CharacterController::worldCapsule() const {
  return CapsuleAt(transform()->position());
}

WorldCapsule CharacterController::CapsuleAt(const Vector3& position) const {
  // Always upright, whatever the object's rotation.
  Vector3 c = position + center;
  float r = std::fabs(radius);
  float half = std::max(std::fabs(height) * 0.5f - r, 0.0f);
  return {c - Vector3{0, half, 0}, c + Vector3{0, half, 0}, r};
}

Bounds CharacterController::bounds() const { return CapsuleBounds(worldCapsule()); }
bool CharacterController::RaycastShape(const Vector3& o, const Vector3& d, float maxDistance,
                                       float& distance, Vector3& normal) const {
  return RayCapsule(o, d, maxDistance, worldCapsule(), distance, normal);
}
Vector3 CharacterController::ClosestPoint(const Vector3& p) const {
  return CapsuleClosest(worldCapsule(), p);
}

int CharacterController::Move(const Vector3& motion) {
  Transform* t = transform();
  Vector3 pos = t->position();
  // Small sub-steps so the capsule's core never passes into what it meets.
  float stepLen = std::max(std::fabs(radius) * 0.5f, 1e-3f);
  int steps = std::clamp(static_cast<int>(std::ceil(motion.magnitude() / stepLen)), 1, 1000);
  int flags = kCollidedNone;
  {
    // Everything the move can meet: the capsule at both ends, with room for pushes.
    const WorldCapsule cap = worldCapsule();
    const float margin = cap.radius + kSkin + std::fabs(radius);
    const Vector3 m{margin, margin, margin};
    const Vector3 a = cap.a + motion, b = cap.b + motion;
    Bounds region{
        Vector3{std::min({cap.a.x, cap.b.x, a.x, b.x}), std::min({cap.a.y, cap.b.y, a.y, b.y}),
                std::min({cap.a.z, cap.b.z, a.z, b.z})} -
            m,
        Vector3{std::max({cap.a.x, cap.b.x, a.x, b.x}), std::max({cap.a.y, cap.b.y, a.y, b.y}),
                std::max({cap.a.z, cap.b.z, a.z, b.z})} +
            m};
    Gather(region);
  }
  for (int i = 0; i < steps; ++i) {
    pos += motion / static_cast<float>(steps);
    t->SetPosition(pos);
    flags |= Resolve(pos);
  }
  collisionFlags = flags;
  isGrounded = (flags & kCollidedBelow) != 0;
  return flags;
}

void CharacterController::Gather(const Bounds& region) {
  region_ = region;
  Grid().Near(region, candidates_);
  candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                   [&](Collider* other) {
                                     return other == this ||
                                            !other->worldBounds().Intersects(region);
                                   }),
                    candidates_.end());
}

int CharacterController::Resolve(Vector3& pos) {
  Transform* t = transform();
  // At the top of the hierarchy the object stands exactly where it was put.
  const bool root = t->parent() == nullptr;
  auto capsule = [&] { return root ? CapsuleAt(pos) : worldCapsule(); };
  int flags = kCollidedNone;
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    WorldCapsule cap = capsule();
    Bounds near = CapsuleBounds({cap.a, cap.b, cap.radius + kSkin});
    // Pushed out of the gathered region: gather again around where it is now.
    if (!region_.Contains(near.min) || !region_.Contains(near.max)) {
      const Vector3 m{cap.radius, cap.radius, cap.radius};
      Gather({near.min - m, near.max + m});
    }
    for (Collider* other : candidates_) {
      if (other == this || other->isTrigger || other->gameObject() == gameObject()) continue;
      const Bounds& gb = other->worldBounds();
      if (!gb.Intersects(near)) continue;
      Vector3 push{};
      if (other->ground_) {
        auto* ground = static_cast<Terrain*>(other);
        // Ground is met from above: the capsule's bottom rests on the height under it.
        if (cap.a.x < gb.min.x || cap.a.x > gb.max.x || cap.a.z < gb.min.z || cap.a.z > gb.max.z)
          continue;
        float gap = cap.a.y - cap.radius - ground->SampleHeight(cap.a);
        if (gap > kSkin) continue;
        flags |= kCollidedBelow;
        if (gap < 0) push = Vector3{0, -gap, 0};
      } else {
        // Nearest points of the capsule's core and the shape (alternating projection).
        Vector3 x = (cap.a + cap.b) * 0.5f, y;
        for (int k = 0; k < 16; ++k) x = ClosestOnSegment(cap.a, cap.b, other->ClosestPoint(x));
        y = other->ClosestPoint(x);
        Vector3 d = x - y;
        float dist = d.magnitude();
        if (dist < 1e-6f || dist > cap.radius + kSkin)
          continue;  // core inside: cannot tell a way out
        bool below = y.y <= cap.a.y + 1e-4f;
        if (below)
          flags |= kCollidedBelow;
        else if (y.y >= cap.b.y - 1e-4f)
          flags |= kCollidedAbove;
        else
          flags |= kCollidedSides;
        if (dist < cap.radius) {
          // Ground is left straight up, so the controller stands on slopes and
          // edges instead of sliding off them.
          float flat2 = d.x * d.x + d.z * d.z;
          push = below ? Vector3{0, std::sqrt(cap.radius * cap.radius - flat2) - d.y, 0}
                       : d / dist * (cap.radius - dist);
        }
      }
      if (push.sqrMagnitude() > 0) {
        pos += push;
        t->SetPosition(pos);
        cap = capsule();
        moved = true;
      }
    }
    if (!moved) break;
  }
  return flags;
}

// ---- Physics ----

namespace {
std::vector<Collider*>& Scratch() {
  static std::vector<Collider*> scratch;
  return scratch;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask, bool hitTriggers) {
  // The nearest of what RaycastAll finds (the first in enable order among equals),
  // without collecting and sorting them all: the grid is walked nearest cell
  // first and the walk stops past the nearest hit so far.
  const Vector3 d = direction.normalized();
  if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  BroadPhase& grid = Grid();
  grid.Sync();
  bool found = false;
  RaycastHit best;
  auto test = [&](Collider* c) {
    if ((c->isTrigger && !hitTriggers) || !InMask(c, layerMask)) return;
    const float reach = found ? best.distance : maxDistance;
    if (!RayBounds(origin, d, reach, c->worldBounds())) return;
    RaycastHit h;
    if (!c->RaycastShape(origin, d, reach, h.distance, h.normal)) return;
    if (found && !(h.distance < best.distance ||
                   (h.distance == best.distance && c->slot() < best.collider->slot())))
      return;
    h.point = origin + d * h.distance;
    h.collider = c;
    best = h;
    found = true;
  };
  for (Collider* c : grid.large) test(c);
  const uint32_t m = grid.NextMark();
  const bool walked =
      grid.Walk(origin, d, maxDistance, [&](BroadPhase::CellList& cell, float entry) {
        // Whatever is hit further on lies in a later cell, entered after the nearest hit.
        if (found && entry > best.distance) return false;
        for (Collider* c : cell)
          if (c->mark_ != m) {
            c->mark_ = m;
            test(c);
          }
        return true;
      });
  if (!walked)
    for (Collider* c : Collider::All())
      if (!c->large_) test(c);
  if (found) hit = best;
  return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit) {
  return Raycast(origin, direction, kInf, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, out, layerMask, hitTriggers);
  return out;
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                         std::vector<RaycastHit>& out, int layerMask, bool hitTriggers) {
  out.clear();
  Vector3 d = direction.normalized();
  if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return;
  BroadPhase& grid = Grid();
  grid.Sync();
  std::vector<Collider*>& near = Scratch();
  near.assign(grid.large.begin(), grid.large.end());
  const uint32_t m = grid.NextMark();
  const bool walked = grid.Walk(origin, d, maxDistance, [&](BroadPhase::CellList& cell, float) {
    for (Collider* c : cell)
      if (c->mark_ != m) {
        c->mark_ = m;
        near.push_back(c);
      }
    return true;
  });
  if (!walked) near.assign(Collider::All().begin(), Collider::All().end());
  std::sort(near.begin(), near.end(),
            [](const Collider* a, const Collider* b) { return a->slot() < b->slot(); });
  for (Collider* c : near) {
    if ((c->isTrigger && !hitTriggers) || !InMask(c, layerMask)) continue;
    if (!RayBounds(origin, d, maxDistance, c->worldBounds())) continue;
    RaycastHit h;
    if (!c->RaycastShape(origin, d, maxDistance, h.distance, h.normal)) continue;
    h.point = origin + d * h.distance;
    h.collider = c;
    out.push_back(h);
  }
  // Hits were found in enable order; equal distances keep it (the order a
  // stable sort gives, without its buffer).
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->slot() < b.collider->slot();
  });
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  Bounds box{center - Vector3{radius, radius, radius}, center + Vector3{radius, radius, radius}};
  std::vector<Collider*>& near = Scratch();
  Grid().Near(box, near);
  for (Collider* c : near) {
    if ((c->isTrigger && !hitTriggers) || !InMask(c, layerMask)) continue;
    if (!c->worldBounds().Intersects(box)) continue;
    if ((c->ClosestPoint(center) - center).magnitude() <= radius) out.push_back(c);
  }
  return out;
}

bool Physics::Overlap(const Collider& a, const Collider& b, Vector3* point, Vector3* normal) {
  const Bounds &ba = a.worldBounds(), &bb = b.worldBounds();
  if (!ba.Intersects(bb)) return false;
  // Alternating projection between the two convex shapes: it reaches a common
  // point when they touch.
  Vector3 x = ba.center(), y;
  bool touching = false;
  for (int k = 0; k < 32; ++k) {
    y = b.ClosestPoint(x);
    Vector3 nx = a.ClosestPoint(y);
    if ((nx - y).magnitude() < 1e-4f) {
      touching = true;
      break;
    }
    if ((nx - x).magnitude() < 1e-7f) break;
    x = nx;
  }
  if (!touching) return false;
  if (point) *point = y;
  if (normal) {
    Vector3 n = (ba.center() - bb.center()).normalized();
    *normal = n.sqrMagnitude() > 0 ? n : Vector3::up();
  }
  return true;
}

namespace {
// The pair search's lists, kept from frame to frame: the colliders as All() last
// listed them and their order along x, which moves little between frames.
struct PairScratch {
  struct Item {
    Collider* c;
    Bounds b;
  };
  std::vector<Collider*> members;
  std::vector<Item> items;
  std::vector<std::pair<Collider*, Collider*>> pairs;
};
PairScratch& PairLists() {
  static PairScratch scratch;
  return scratch;
}

// Candidate pairs, in the order of a stable sort of All() by min.x followed by a
// sweep; the list is reused by the next call.
const std::vector<std::pair<Collider*, Collider*>>& FindPairs() {
  using Item = PairScratch::Item;
  PairScratch& ps = PairLists();
  const std::vector<Collider*>& all = Collider::All();
  auto& items = ps.items;
  if (ps.members != all) {
    ps.members.assign(all.begin(), all.end());
    items.clear();
    for (Collider* c : all) items.push_back({c, {}});
  }
  bool nan = false;
  for (Item& it : items) {
    it.b = it.c->worldBounds();
    nan = nan || std::isnan(it.b.min.x);
  }
  if (nan) {
    // Boxes that do not compare: exactly the stable sort of the enable order.
    for (size_t i = 0; i < all.size(); ++i) items[i] = {all[i], all[i]->worldBounds()};
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& p, const Item& q) { return p.b.min.x < q.b.min.x; });
  } else {
    // By min.x, equals in enable order (what the stable sort of All() gives):
    // insertion from last frame's order, which is nearly sorted already.
    auto before = [](const Item& p, const Item& q) {
      return p.b.min.x < q.b.min.x || (p.b.min.x == q.b.min.x && p.c->slot() < q.c->slot());
    };
    for (size_t i = 1; i < items.size(); ++i) {
      if (!before(items[i], items[i - 1])) continue;
      const Item x = items[i];
      size_t j = i;
      for (; j > 0 && before(x, items[j - 1]); --j) items[j] = items[j - 1];
      items[j] = x;
    }
  }
  auto& pairs = ps.pairs;
  pairs.clear();
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size() && items[j].b.min.x <= items[i].b.max.x; ++j)
      if (items[i].b.Intersects(items[j].b)) pairs.emplace_back(items[i].c, items[j].c);
  return pairs;
}
}  // namespace

std::vector<std::pair<Collider*, Collider*>> Physics::BroadPhasePairs() { return FindPairs(); }

// ---- PhysicsModule ----

namespace {

using Key = PhysicsModule::KeyPair;
Key KeyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }

// Calls fn on every component of the collider's object (a copy of the list: a
// callback may add or destroy components).
template <class F>
void ForComponents(Engine& e, Collider* self, const char* callback, F&& fn) {
  std::vector<Ref<Component>> list;
  for (Component* c : self->gameObject()->GetComponents<Component>()) list.emplace_back(c);
  for (auto& r : list)
    if (Component* c = r.get()) e.SafeCall(c, callback, [&] { fn(c); });
}

// Whether the collider is carried by something that moves: a rigid body or a
// character controller on its object or on an ancestor (the body whose compound
// it belongs to). Two colliders of which neither moves are scenery resting
// against each other and report nothing.
bool Moves(const Collider* c) {
  return c->attachedRigidbody() || c->GetComponentInParent<CharacterController>();
}

}  // namespace

void PhysicsModule::PhysicsStep(float /*dt*/) {
  // This frame's lists, kept between frames so that a steady frame allocates nothing.
  std::vector<Pair>& triggers = stepTriggers_;
  std::vector<Pair>& contacts = stepContacts_;
  std::vector<std::pair<Vector3, Vector3>>& contactGeo = contactGeo_;  // point, normal b to a
  triggers.clear();
  contacts.clear();
  contactGeo.clear();
  for (auto [a, b] : FindPairs()) {
    if (a->gameObject() == b->gameObject()) continue;
    bool trigger = a->isTrigger || b->isTrigger;
    if (trigger) {
      if (!Moves(a) && !Moves(b)) continue;
    } else {
      if (Rigidbody::existing() == 0) continue;  // no body: nothing reports collision start
      Rigidbody* ra = a->attachedRigidbody();
      Rigidbody* rb = b->attachedRigidbody();
      if (ra == rb) continue;  // parts of one body never collide
      if (!(ra && !ra->isKinematic) && !(rb && !rb->isKinematic)) continue;
    }
    Vector3 p, n;
    if (!Physics::Overlap(*a, *b, &p, &n)) continue;
    if (trigger) {
      triggers.push_back({a, b});
    } else {
      contacts.push_back({a, b});
      contactGeo.emplace_back(p, n);
    }
  }

  // Pairs that ended because a collider was destroyed, disabled or deactivated
  // are dropped without a leave event; only separation reports one.
  // Sorted key lists (kept between frames) answer "was this pair there".
  struct Keys {
    std::vector<KeyPair>& v;
    Keys(std::vector<KeyPair>& into, const std::vector<Pair>& from) : v(into) {
      v.clear();
      for (auto& p : from)
        if (p.a && p.b) v.push_back(KeyOf(p.a.get(), p.b.get()));
      std::sort(v.begin(), v.end());
    }
    size_t count(const KeyPair& k) const { return std::binary_search(v.begin(), v.end(), k); }
  };
  const Keys before(beforeKeys_, triggers_), now(nowKeys_, triggers);
  const Keys touchedBefore(touchedKeys_, contacts_);
  std::vector<Pair>& previous = previous_;
  std::swap(previous, triggers_);
  triggers_ = triggers;
  contacts_ = contacts;

  Engine& e = engine_ ? *engine_ : Engine::Current();
  for (auto& p : previous) {
    Collider *a = p.a.get(), *b = p.b.get();
    if (!a || !b || !a->participating() || !b->participating()) continue;
    if (now.count(KeyOf(a, b))) continue;
    ForComponents(e, a, "OnTriggerExit", [&](Component* c) { c->OnTriggerExit(p.b.get()); });
    if (p.a && p.b)  // a handler may have destroyed either side
      ForComponents(e, p.b.get(), "OnTriggerExit",
                    [&](Component* c) { c->OnTriggerExit(p.a.get()); });
  }
  for (auto& p : triggers) {
    if (!p.a || !p.b || before.count(KeyOf(p.a.get(), p.b.get()))) continue;
    ForComponents(e, p.a.get(), "OnTriggerEnter",
                  [&](Component* c) { c->OnTriggerEnter(p.b.get()); });
    if (p.b && p.a)
      ForComponents(e, p.b.get(), "OnTriggerEnter",
                    [&](Component* c) { c->OnTriggerEnter(p.a.get()); });
  }
  for (size_t i = 0; i < contacts.size(); ++i) {
    auto& p = contacts[i];
    if (!p.a || !p.b || touchedBefore.count(KeyOf(p.a.get(), p.b.get()))) continue;
    Collision forA{p.b.get(), p.a.get(), contactGeo[i].first, contactGeo[i].second};
    Collision forB{p.a.get(), p.b.get(), contactGeo[i].first, -contactGeo[i].second};
    ForComponents(e, p.a.get(), "OnCollisionEnter",
                  [&](Component* c) { c->OnCollisionEnter(forA); });
    if (p.b && p.a)
      ForComponents(e, p.b.get(), "OnCollisionEnter",
                    [&](Component* c) { c->OnCollisionEnter(forB); });
  }
}

// ---- registration ----

namespace {
void ReflectCollider(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}
void ReflectBox(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
void ReflectSphere(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
void ReflectCapsule(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}
void ReflectTerrain(TypeBuilder<Terrain>& t) {
  t.Field("size", &Terrain::size)
      .Field("resolution", &Terrain::resolution)
      .Field("heights", &Terrain::heights);
}
void ReflectRigidbody(TypeBuilder<Rigidbody>& t) {
  t.Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity);
}
void ReflectController(TypeBuilder<CharacterController>& t) {
  t.Field("height", &CharacterController::height)
      .Field("radius", &CharacterController::radius)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("isGrounded", &CharacterController::isGrounded, kCodeSet);
}
}  // namespace

void RegisterPhysicsTypes(Registry& r) {
  r.Component<Collider>("Collider", &ReflectCollider);
  r.Component<BoxCollider, Collider>("BoxCollider", &ReflectBox);
  r.Component<SphereCollider, Collider>("SphereCollider", &ReflectSphere);
  r.Component<CapsuleCollider, Collider>("CapsuleCollider", &ReflectCapsule);
  r.Component<Terrain, Collider>("Terrain", &ReflectTerrain);
  r.Component<CharacterController, Collider>("CharacterController", &ReflectController);
  r.Component<Rigidbody>("Rigidbody", &ReflectRigidbody);
}

}  // namespace engine
