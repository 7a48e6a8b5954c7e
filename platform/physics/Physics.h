#pragma once
// Physics queries and contacts: colliders with world bounds, ray casts, sphere
// overlaps, a character controller that slides along what it meets, trigger
// enter/leave and collision start. No rigid-body dynamics: the game only needs
// queries and contacts.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

class Registry;
class Rigidbody;

// Axis-aligned box in world space.
struct Bounds {
  Vector3 min{}, max{};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return size() * 0.5f; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
  }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{};  // local offset of the shape

  // World-space box around the shape (position, rotation and scale of the object).
  virtual Bounds bounds() const = 0;
  // bounds(), kept until the placement of the object (or of an ancestor) or the
  // shape's own sizes change. Queries and contacts read this one.
  const Bounds& worldBounds() const;
  // Entry distance of a ray (unit direction) in [0, maxDistance], with the outward
  // normal there. A ray that starts inside the shape does not hit it.
  virtual bool RaycastShape(const Vector3& origin, const Vector3& dir, float maxDistance,
                            float& distance, Vector3& normal) const = 0;
  // The point of the shape nearest to p (p itself when p is inside).
  virtual Vector3 ClosestPoint(const Vector3& p) const = 0;

  // Writes the offset and has the broad phase see it at once (a plain write of the
  // field reaches it at the next frame). The shapes' size setters do the same.
  void SetCenter(const Vector3& c);

  // Takes part in queries and contacts: enabled, on an object active in the scene.
  bool participating() const;
  Rigidbody* attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  // The colliders currently taking part, in the order they were enabled.
  static const std::vector<Collider*>& All();
  // Orders the colliders as All() does (enable order; the place in All() once that
  // has been read since the last disable), -1 when not taking part.
  int32_t slot() const { return slot_; }

 protected:
  // What, besides the placement, the world box follows from: the local offset
  // and up to four sizes of the shape.
  struct ShapeKey {
    Vector3 center{};
    float size[4] = {0, 0, 0, 0};
    // With `placed`, the box follows from the key alone: `at` is the world position
    // it depends on (an upright capsule does not turn with its object).
    Vector3 at{};
    bool placed = false;
    bool operator==(const ShapeKey&) const = default;
  };
  // Fills the key and returns true when the box may be kept between calls; the
  // default keeps nothing and asks bounds() every time.
  virtual bool KeyOf(ShapeKey& key) const {
    (void)key;
    return false;
  }
  bool ground_ = false;  // a Terrain: met from above by character controllers
  // Has the broad phase file the collider again before the next query.
  void ShapeChanged();

 private:
  friend class CharacterController;
  friend class Physics;
  friend struct BroadPhase;
  // Whether the kept box may no longer fit the shape's sizes (or none is kept).
  bool ShapeMoved() const;
  int32_t slot_ = -1;
  // The kept world box.
  mutable Bounds kept_{};
  mutable ShapeKey keptKey_{};
  mutable uint64_t keptAt_ = 0;
  mutable bool hasKept_ = false;
  mutable uint64_t keptGen_ = 0;  // counts the boxes computed: which one the grid filed
  uint64_t filedGen_ = 0;
  // Broad-phase entry: the grid cells it is filed in, or the list of large ones.
  const Transform* host_ = nullptr;
  int32_t cellLo_[3] = {0, 0, 0}, cellHi_[3] = {-1, -1, -1};
  bool filed_ = false, large_ = false;
  int32_t dirtySlot_ = -1;
  uint32_t mark_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  void SetSize(const Vector3& s);
  Bounds bounds() const override;
  bool RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                    Vector3& normal) const override;
  Vector3 ClosestPoint(const Vector3& p) const override;

 protected:
  bool KeyOf(ShapeKey& key) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void SetRadius(float r);
  Bounds bounds() const override;
  bool RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                    Vector3& normal) const override;
  Vector3 ClosestPoint(const Vector3& p) const override;

 protected:
  bool KeyOf(ShapeKey& key) const override;
};

// A segment swept by a sphere, in world space.
struct WorldCapsule {
  Vector3 a{}, b{};
  float radius = 0;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 = x, 1 = y, 2 = z (local axis)
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int d);
  WorldCapsule worldCapsule() const;
  Bounds bounds() const override;
  bool RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                    Vector3& normal) const override;
  Vector3 ClosestPoint(const Vector3& p) const override;

 protected:
  bool KeyOf(ShapeKey& key) const override;
};

// Ground from a square grid of heights (0..1 of size.y), bilinear between
// samples; without heights, a flat plane at the object's height. Placed by the
// object's position only (terrains are neither rotated nor scaled).
class Terrain : public Collider {
 public:
  Terrain() { ground_ = true; }
  Vector3 size{100, 10, 100};  // x and z extent from the object's position, y = full height
  int resolution = 0;          // samples per side (>= 2 for a height field)
  std::vector<float> heights;  // resolution * resolution, row by row along z
  void SetSize(const Vector3& s);
  // World height of the ground at (x, z) (clamped to the terrain's area).
  float SampleHeight(const Vector3& worldPos) const;
  Vector3 NormalAt(const Vector3& worldPos) const;
  Bounds bounds() const override;
  bool RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                    Vector3& normal) const override;
  Vector3 ClosestPoint(const Vector3& p) const override;

 protected:
  bool KeyOf(ShapeKey& key) const override;

 private:
  bool field() const {
    return resolution >= 2 && heights.size() >= static_cast<size_t>(resolution * resolution);
  }
};

// Recorded flags only: nothing is simulated. Any body makes its colliders (its
// own and its children's) meet trigger volumes; a non-kinematic one also makes
// them report collision start.
class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;

  Rigidbody() { ++existing_; }
  Rigidbody(const Rigidbody&) = delete;
  Rigidbody& operator=(const Rigidbody&) = delete;
  ~Rigidbody() override { --existing_; }
  // How many bodies exist (enabled or not): while there are none, no collider has
  // one to look for, and the contact pass asks no object for it.
  static int existing() { return existing_; }

 private:
  static inline int existing_ = 0;
};

enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4
};

// An upright capsule moved by Move; it is also a collider (triggers see it). Like
// a body, it makes the other colliders of its object and children meet triggers.
class CharacterController : public Collider {
 public:
  float height = 2.0f;
  float radius = 0.5f;
  float slopeLimit = 45.0f;  // degrees: steeper contacts below count as sides
  float stepOffset = 0.3f;
  bool isGrounded = false;
  int collisionFlags = kCollidedNone;
  void SetRadius(float r);
  void SetHeight(float h);

  // Moves by `motion`, pushed out of every solid collider it meets so that it
  // slides along them. Returns the CollisionFlags met and sets isGrounded.
  int Move(const Vector3& motion);

  WorldCapsule worldCapsule() const;
  Bounds bounds() const override;
  bool RaycastShape(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                    Vector3& normal) const override;
  Vector3 ClosestPoint(const Vector3& p) const override;

 protected:
  bool KeyOf(ShapeKey& key) const override;

 private:
  int Resolve(Vector3& pos);
  // worldCapsule() for the object at `position` (world).
  WorldCapsule CapsuleAt(const Vector3& position) const;
  // The colliders whose bounds touch `region`, in enable order: one scan per move
  // instead of one per sub-step and pass.
  void Gather(const Bounds& region);
  std::vector<Collider*> candidates_;
  Bounds region_{};
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  Collider* thisCollider = nullptr;
  Vector3 point{};
  Vector3 normal{};  // from the other collider towards this one
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

struct RaycastHit {
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  // Queries go through a broad phase: a uniform grid of world cells holding the
  // colliders whose world boxes reach into them (very large ones are met by every
  // query). Results are those of testing every collider, in the same order.
  // Moves reach the grid at once; a shape's sizes (size, radius, height, center)
  // written by code reach it at the next frame, or at once through the shape's
  // setters (the shape tests themselves always use the sizes of the moment).
  // Nearest hit along the ray within maxDistance. Triggers only when asked.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask = kAllLayers, bool hitTriggers = false);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask = kAllLayers,
                                            bool hitTriggers = false);
  // The same into `out` (cleared first), for callers that keep one list and so
  // allocate nothing once it has grown.
  static void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                         std::vector<RaycastHit>& out, int layerMask = kAllLayers,
                         bool hitTriggers = false);
  // Colliders touching the sphere (triggers included unless refused), in enable order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              int layerMask = kAllLayers, bool hitTriggers = true);
  // Whether two shapes touch, with a contact point on b and the normal from b towards a.
  static bool Overlap(const Collider& a, const Collider& b, Vector3* point = nullptr,
                      Vector3* normal = nullptr);
  // Candidate pairs whose world bounds touch (sort and sweep along x).
  static std::vector<std::pair<Collider*, Collider*>> BroadPhasePairs();
};

// Each physics step: trigger enter/leave and collision start, for pairs in which
// at least one side moves (carried by a rigid body or a character controller).
class PhysicsModule : public EngineModule {
 public:
  void OnInstalled(Engine& e) override { engine_ = &e; }
  void PhysicsStep(float dt) override;
  void OnSceneUnloading() override {
    triggers_.clear();
    contacts_.clear();
  }
  using KeyPair = std::pair<const Collider*, const Collider*>;

 private:
  struct Pair {
    Ref<Collider> a, b;
  };
  Engine* engine_ = nullptr;
  std::vector<Pair> triggers_;
  std::vector<Pair> contacts_;
  // A step's working lists, kept so that a steady step allocates nothing.
  std::vector<Pair> stepTriggers_, stepContacts_, previous_;
  std::vector<std::pair<Vector3, Vector3>> contactGeo_;
  std::vector<KeyPair> beforeKeys_, nowKeys_, touchedKeys_;
};

void RegisterPhysicsTypes(Registry& r);

}  // namespace engine
