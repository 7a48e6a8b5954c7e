// The broad phase gives the results of testing every collider: a field of mixed
// shapes (small ones in the grid, large ones beside it, children of moving
// parents) is queried against a plain test of every collider, before and after
// the moves, size changes and removals that must refresh it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CharacterController;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Terrain;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Nearest hit by testing every collider in enable order (the first among equals).
bool PlainRaycast(const Vector3& o, const Vector3& dir, float maxDistance, RaycastHit& hit,
                  bool triggers) {
  // Normalizing makes the distance along the ray a world length, so it can be compared with
  // maxDistance whatever length the caller's direction has.
  const Vector3 d = dir.normalized();
  bool found = false;
  for (Collider* c : Collider::All()) {
    if (c->isTrigger && !triggers) continue;
    float t;
    Vector3 n;
    if (!c->RaycastShape(o, d, maxDistance, t, n)) continue;
    // Only a strictly nearer hit replaces the current one, so among equal distances the collider
    // enabled first stays. The found test comes first because hit.distance means nothing until a
    // hit has been stored.
    if (found && !(t < hit.distance)) continue;
    hit.distance = t;
    hit.collider = c;
    found = true;
  }
  return found;
}

// Every non-trigger collider the ray meets, nearest first. There is no switch for triggers here:
// the expected list leaves them out, as RaycastAll must when called with just a ray and a reach.
std::vector<Collider*> PlainRaycastAll(const Vector3& o, const Vector3& dir, float maxDistance) {
  const Vector3 d = dir.normalized();
  std::vector<std::pair<float, Collider*>> hits;
  for (Collider* c : Collider::All()) {
    float t;
    Vector3 n;
    if (!c->isTrigger && c->RaycastShape(o, d, maxDistance, t, n)) hits.emplace_back(t, c);
  }
  // The sort has to be stable: hits at the same distance keep their enable order, and the lists
  // are later compared element by element.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider*> out;
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

// Colliders whose closest point lies within r of p, the limit included. Triggers count here,
// unlike in the plain ray list, and the result stays in enable order, which OverlapSphere has to
// reproduce as well.
std::vector<Collider*> PlainOverlap(const Vector3& p, float r) {
  std::vector<Collider*> out;
  for (Collider* c : Collider::All())
    if ((c->ClosestPoint(p) - p).magnitude() <= r) out.push_back(c);
  return out;
}

// Members are public because the change functions further down receive the fixture from outside
// and work on its field and parents.
class BroadPhaseTest : public ::testing::Test {
 public:
  // Shapes over a 120 m square (many grid cells), a few under moving parents, a
  // terrain and a wall too large for the grid, and triggers.
  void SetUp() override {
    // A fixed seed gives the same field and the same queries on each run. The queries draw from
    // the same generator, so one more draw here shifts every value after it.
    engine::Random::InitState(11);
    auto R = [](float a, float b) { return engine::Random::Range(a, b); };
    for (int i = 0; i < 3; ++i) {
      GameObject* p = GameObject::Create("parent" + std::to_string(i));
      p->transform()->SetPosition({R(-40, 40), 0, R(-40, 40)});
      parents.push_back(p);
    }
    for (int i = 0; i < 160; ++i) {
      // The indices divisible by 8 get a parent, 20 of the 160. They are divisible by 4 too, so
      // all these children are boxes; i = 8, for example, is a box under parents[2].
      GameObject* go = GameObject::Create("c" + std::to_string(i),
                                          i % 8 == 0 ? parents[i % 3]->transform() : nullptr);
      // Written as a world position after parenting, so children spread over the same square as
      // the rest instead of clustering around their parent.
      go->transform()->SetPosition({R(-60, 60), R(-3, 6), R(-60, 60)});
      go->transform()->SetEulerAngles({R(0, 90), R(0, 360), 0});
      Collider* c = nullptr;
      // The remainder deals the four kinds out evenly, 40 of each, so a step of 3 or 5 through the
      // field touches all of them.
      switch (i % 4) {
        case 0: {
          auto* b = go->AddComponent<BoxCollider>();
          b->size = {R(0.2f, 6), R(0.2f, 3), R(0.2f, 6)};
          c = b;
          break;
        }
        case 1:
          c = go->AddComponent<SphereCollider>();
          static_cast<SphereCollider*>(c)->radius = R(0.2f, 3);
          break;
        case 2:
          c = go->AddComponent<CapsuleCollider>();
          // Capsules cycle through the three direction values: i = 2, 6 and 10 give 2, 0 and 1.
          static_cast<CapsuleCollider*>(c)->direction = i % 3;
          break;
        default:
          c = go->AddComponent<CharacterController>();
          break;
      }
      // Every tenth collider is a trigger, 16 in all. These indices are odd (3, 13, 23 and so on),
      // so they fall on spheres and controllers.
      c->isTrigger = i % 10 == 3;
      field.push_back(c);
    }
    // The ground and the wall are not added to the field, so the changes below leave them alone
    // while the queries still have to find them.
    Make<Terrain>("ground", {-100, -4, -100})->size = {200, 10, 200};
    auto* wall = Make<BoxCollider>("wall", {0, 0, 70});
    wall->size = {200, 20, 1};
    // Sizes above were written straight to the members, and such writes reach the grid at the next
    // frame, so one has to pass before the first query.
    te.Frames(1);
  }

  // Places the object before adding the component, so the collider starts at its final position.
  // Its size is the type's default until the caller sets it.
  template <class T>
  T* Make(const char* name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    return go->AddComponent<T>();
  }

  // Rays from all over the field in all directions, some bounded and some not, and
  // sphere overlaps: every answer must be the plain one.
  void ExpectPlainAnswers(const std::string& when) {
    SCOPED_TRACE(when);
    auto R = [](float a, float b) { return engine::Random::Range(a, b); };
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      // Origins reach 80 units out while the shapes are placed within 60, so some rays start
      // outside the field and have to enter it.
      const Vector3 o{R(-80, 80), R(-2, 12), R(-80, 80)};
      const Vector3 d{R(-1, 1), R(-0.6f, 0.3f), R(-1, 1)};
      // A third of the rays are unbounded, which makes the search run on until a hit or the end of
      // the grid; the others may stop short of a collider that lies on their line.
      const float reach = i % 3 == 0 ? kInf : R(1, 90);
      const bool triggers = i % 5 == 0;
      RaycastHit got, want;
      const bool g = Physics::Raycast(o, d, reach, got, Physics::kAllLayers, triggers);
      // Stops this helper at the first disagreement, because the hits compared below are filled in
      // only when both sides found something.
      ASSERT_EQ(g, PlainRaycast(o, d, reach, want, triggers)) << "ray " << i;
      if (g) {
        hits += 1;
        EXPECT_EQ(got.collider, want.collider) << "ray " << i;
        EXPECT_FLOAT_EQ(got.distance, want.distance) << "ray " << i;
      }
      // One ray in ten also checks the complete hit list, order included, where a collider
      // reported twice or missed behind the nearest one would show.
      if (i % 10 == 0) {
        std::vector<Collider*> all;
        for (const RaycastHit& h : Physics::RaycastAll(o, d, reach)) all.push_back(h.collider);
        EXPECT_EQ(all, PlainRaycastAll(o, d, reach)) << "ray " << i;
      }
      const Vector3 p{R(-70, 70), R(-2, 6), R(-70, 70)};
      const float r = R(0.1f, 9);
      EXPECT_EQ(Physics::OverlapSphere(p, r), PlainOverlap(p, r)) << "sphere " << i;
    }
    // Guards against a vacuous pass: if nearly all rays missed, both sides would agree on empty
    // answers.
    EXPECT_GT(hits, 100);  // the cases do reach the field
  }

  TestEngine te;
  // Plain pointers to objects the engine owns. After a change that destroys objects some entries
  // dangle, so the query check walks Collider::All() and not these lists.
  std::vector<GameObject*> parents;
  std::vector<Collider*> field;
};

TEST_F(BroadPhaseTest, SameAnswersAsTestingEveryCollider) { ExpectPlainAnswers("as placed"); }

// Each change is followed by queries with no frame in between, except where a
// shape's own size is written by code: that reaches the grid at the next frame.
struct Change {
  const char* name;
  std::function<void(BroadPhaseTest&)> apply;
  // True makes the test run one frame between the change and the queries. With false, the change
  // has to be visible to the very next query.
  bool nextFrame = false;
};

class BroadPhaseChanges : public BroadPhaseTest, public ::testing::WithParamInterface<Change> {};

TEST_P(BroadPhaseChanges, AnswersFollowTheChange) {
  ExpectPlainAnswers("before");  // the grid is filled before the change
  GetParam().apply(*this);
  if (GetParam().nextFrame) te.Frames(1);
  ExpectPlainAnswers(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BroadPhaseChanges,
    ::testing::Values(
        Change{"objects moved",
               [](BroadPhaseTest& t) {
                 // Moves every third collider, 54 of the 160, by a distance of about 39 units, far
                 // enough to leave the cells it was in.
                 for (size_t i = 0; i < t.field.size(); i += 3)
                   t.field[i]->transform()->Translate({30, 1, -25}, engine::Space::World);
               }},
        Change{"objects rotated and scaled",
               [](BroadPhaseTest& t) {
                 for (size_t i = 0; i < t.field.size(); i += 2) {
                   t.field[i]->transform()->Rotate({0, 0, 50});
                   t.field[i]->transform()->SetLocalScale({3, 0.5f, 2});
                 }
               }},
        Change{"parents moved and scaled",
               [](BroadPhaseTest& t) {
                 // Only the parents are written; the children's own local values stay as they are.
                 // Their colliders must still be found at the new places, so a check of each
                 // collider's own transform would not be enough.
                 for (GameObject* p : t.parents) {
                   p->transform()->SetLocalPosition({-35, 2, 45});
                   p->transform()->SetLocalScale({2, 2, 2});
                 }
               }},
        Change{"children moved to another parent in place",
               [](BroadPhaseTest& t) {
                 // The new parent is the whole change: no position is written afterwards, so the
                 // reparenting itself has to refresh the collider.
                 for (size_t i = 1; i < t.field.size(); i += 9)
                   t.field[i]->transform()->SetParent(t.parents[0]->transform(), false);
               }},
        Change{"colliders disabled, deactivated and destroyed",
               [](BroadPhaseTest& t) {
                 // Three ways for a collider to leave, and the sets overlap: i = 15 is disabled
                 // and also deactivated. Destruction comes last because the loops before it still
                 // dereference entries of the field.
                 for (size_t i = 0; i < t.field.size(); i += 5) t.field[i]->SetEnabled(false);
                 for (size_t i = 1; i < t.field.size(); i += 7)
                   t.field[i]->gameObject()->SetActive(false);
                 // Skips the indices that have a parent, such as 24; those under parents[1] go
                 // when that parent is destroyed below.
                 for (size_t i = 2; i < t.field.size(); i += 11)
                   if (i % 8 != 0) engine::DestroyImmediate(t.field[i]->gameObject());
                 engine::DestroyImmediate(t.parents[1]);  // with its children
               }},
        Change{"a collider grown past the grid's limit and back",
               [](BroadPhaseTest& t) {
                 auto* huge = t.Make<BoxCollider>("huge", {0, 0, 0});
                 huge->size = {500, 1, 500};
                 RaycastHit hit;
                 // Queries while the box is 500 units wide and ignores the answer. The scale of
                 // 0.01 then brings it down to 5 units (500 x 0.01), so it has to be handled as a
                 // small shape from there on.
                 Physics::Raycast({0, 50, 0}, {0, -1, 0}, 100, hit);
                 huge->transform()->SetLocalScale({0.01f, 1, 0.01f});
               }},
        Change{"shape sizes written by code",
               [](BroadPhaseTest& t) {
                 // Writes the members directly, with no call that could announce the change, which
                 // is why this case sets nextFrame.
                 for (Collider* c : t.field) {
                   if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size = b->size * 3;
                   if (auto* s = dynamic_cast<SphereCollider*>(c)) s->radius += 4;
                   if (auto* k = dynamic_cast<CapsuleCollider*>(c)) k->center = {5, 0, 5};
                 }
               },
               true},
        Change{"shape sizes through their setters",
               [](BroadPhaseTest& t) {
                 // Nearly the same edits as in the case before, but through setters. These must
                 // take effect without a frame, so nextFrame keeps its default of false.
                 for (Collider* c : t.field) {
                   if (auto* b = dynamic_cast<BoxCollider*>(c)) b->SetSize(b->size * 3);
                   if (auto* s = dynamic_cast<SphereCollider*>(c)) s->SetRadius(s->radius + 4);
                   if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                     k->SetCenter({5, 0, 5});
                     k->SetHeight(k->height * 2);
                   }
                   if (auto* cc = dynamic_cast<engine::CharacterController*>(c)) cc->SetRadius(2);
                 }
               }}),
    [](const ::testing::TestParamInfo<Change>& info) {
      std::string s = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in a generated test name, so
      // spaces, commas and apostrophes are replaced: "objects moved" becomes "objects_moved". Two
      // names that differ just in such characters would collide.
      std::replace_if(
          s.begin(), s.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return s;
    });

// The pairs whose boxes touch, as a stable sort of the enable order along x and a
// sweep find them: frame after frame, while things move, come and go.
std::vector<std::pair<Collider*, Collider*>> PlainPairs() {
  std::vector<Collider*> order(Collider::All().begin(), Collider::All().end());
  // Stability lets enable order decide between equal left edges, which fixes both the order of the
  // pairs and which collider comes first in each.
  std::stable_sort(order.begin(), order.end(), [](Collider* a, Collider* b) {
    return a->worldBounds().min.x < b->worldBounds().min.x;
  });
  std::vector<std::pair<Collider*, Collider*>> out;
  // Once a box starts to the right of this one's right edge, all later ones do too, so the inner
  // loop can stop. A box spanning x from 0 to 4 is tested against one starting at 3 or 4, and ends
  // the search at one starting at 5. Intersects then settles the other axes.
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1;
         j < order.size() && order[j]->worldBounds().min.x <= order[i]->worldBounds().max.x; ++j)
      if (order[i]->worldBounds().Intersects(order[j]->worldBounds()))
        out.emplace_back(order[i], order[j]);
  return out;
}

TEST_F(BroadPhaseTest, PairsAreThoseOfAStableSortFrameAfterFrame) {
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // A different third of the field moves each frame: indices 0, 3, 6 in frame 0, then 1, 4, 7 in
    // frame 1. The rest stays put, so the pairs have to be right for a mix of moved and unmoved
    // colliders.
    for (size_t i = frame % 3; i < field.size(); i += 3)
      field[i]->transform()->Translate({frame % 2 ? 1.5f : -2.0f, 0, 0.5f}, engine::Space::World);
    // Out for frames 4 and 5. Enabling it again does not give it its old place back, so an order
    // remembered from before would break ties wrongly.
    if (frame == 4) field[7]->SetEnabled(false);
    if (frame == 6) field[7]->SetEnabled(true);  // now last in enable order
    if (frame == 8)                              // equal min.x: enable order decides
      for (int k = 0; k < 3; ++k) field[k]->transform()->SetPosition({5, 1, 5.0f * k});
    // Asked before the frame is stepped, so the moves made just above must already count. The
    // lists have to match in order as well as in content.
    EXPECT_EQ(Physics::BroadPhasePairs(), PlainPairs());
    te.Frames(1);
  }
}

TEST_F(BroadPhaseTest, EqualDistancesGoToTheFirstEnabled) {
  // Two boxes with the same near face; the one enabled first is moved sideways
  // after a query, so the grid lists it after the other one in their shared cells.
  auto* first = Make<BoxCollider>("first", {0, 30, 21});
  first->size = {10, 1, 3};  // near face at z = 19.5
  // Keeps its default size. Its near face also has to be at 19.5, or the two distances would not
  // tie and the test would show nothing about order.
  auto* second = Make<BoxCollider>("second", {0, 30, 20});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, first);
  // The box is 10 wide, so it now spans x from -1.5 to 8.5 and the ray at x = 0 still meets it at
  // the same distance.
  first->transform()->SetPosition({3.5f, 30, 21});  // still across the ray
  ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, first);
  EXPECT_EQ(hit.distance, 19.5f);
  // The full list must break the tie the same way, with the later box second; at() throws if fewer
  // than two hits come back.
  EXPECT_EQ(Physics::RaycastAll({0, 30, 0}, {0, 0, 1}, 100).at(1).collider, second);
}

TEST_F(BroadPhaseTest, ControllerMeetsWhatItWalksInto) {
  // A wall met in the middle of a long move across several cells, placed after
  // the grid was filled.
  auto* cc = Make<CharacterController>("walker", {-20, 30, 0});
  auto* block = Make<BoxCollider>("block", {0, 30, 0});
  block->size = {1, 4, 4};
  // Unhindered, the walker would end at x = 20. The block's near face is at -0.5, so it has to
  // stop on the negative side and report a contact at its sides.
  cc->Move({40, 0, 0});
  EXPECT_LT(cc->transform()->position().x, 0);
  EXPECT_NE(cc->collisionFlags & engine::kCollidedSides, 0);
}

// ---- transform change tracking ----

struct StampCase {
  const char* name;
  // Receives the parent of the small hierarchy and has to change its transform in a single way, so
  // that a failure names the write that left no stamp.
  std::function<void(engine::Transform*)> write;
};

class TransformStamps : public ::testing::TestWithParam<StampCase> {
 protected:
  TestEngine te;
};

TEST_P(TransformStamps, EveryWriteStampsTheTransformAndItsChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  GameObject* other = GameObject::Create("o");
  // Read after the three objects exist, so their creation stamps cannot exceed it. Anything above
  // this value was stamped by the write under test.
  const uint64_t before = engine::Transform::ChangeCounter();
  EXPECT_LE(child->transform()->worldChangeStamp(), before);
  GetParam().write(parent->transform());
  EXPECT_GT(parent->transform()->changeStamp(), before);
  EXPECT_GT(child->transform()->worldChangeStamp(), before);  // the child's world moved too
  EXPECT_LE(child->transform()->changeStamp(), before);       // its local values did not
  // An unrelated object must keep its old stamp; otherwise a single write would make everything in
  // the scene look moved.
  EXPECT_LE(other->transform()->worldChangeStamp(), before);
}

// The names are used as test names unchanged, so a new case needs one without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Writes, TransformStamps,
    ::testing::Values(StampCase{"SetPosition",
                                [](engine::Transform* t) {
                                  t->SetPosition({1, 2, 3});
                                }},
                      StampCase{"SetLocalPosition",
                                [](engine::Transform* t) {
                                  t->SetLocalPosition({1, 0, 0});
                                }},
                      StampCase{"SetRotation",
                                [](engine::Transform* t) {
                                  t->SetRotation(engine::Quaternion::Euler({0, 9, 0}));
                                }},
                      StampCase{"SetLocalEulerAngles",
                                [](engine::Transform* t) {
                                  t->SetLocalEulerAngles({0, 9, 0});
                                }},
                      StampCase{"SetLocalScale",
                                [](engine::Transform* t) {
                                  t->SetLocalScale({2, 2, 2});
                                }},
                      StampCase{"TranslateSelf",
                                [](engine::Transform* t) {
                                  t->Translate({0, 0, 1});
                                }},
                      StampCase{"RotateSelf",
                                [](engine::Transform* t) {
                                  t->Rotate({0, 30, 0});
                                }},
                      StampCase{"RotateAxisSelf",
                                [](engine::Transform* t) {
                                  // Turns about a given axis, a separate overload from the angles
                                  // version above, so it needs a case of its own.
                                  t->Rotate(Vector3::up(), 30, engine::Space::Self);
                                }},
                      StampCase{"LookAt",
                                [](engine::Transform* t) {
                                  t->LookAt({5, 0, 5});
                                }},
                      StampCase{"SetParentInPlace",
                                [](engine::Transform* t) {
                                  // The new parent is created after the counter was read and
                                  // raises it too, but the test looks at the stamps of the
                                  // transform passed in and its child, not at the counter.
                                  GameObject* np = GameObject::Create("np");
                                  np->transform()->SetPosition({4, 0, 0});
                                  t->SetParent(np->transform(), false);
                                }}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

}  // namespace
