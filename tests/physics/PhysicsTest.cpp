// Ray casts per shape, world bounds under rotation and scale, triggers and
// collision start once per transition, and the character controller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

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

// Exercises the physics code through a live TestEngine instead of stubs. Tests place named objects
// that carry one collider, then take one of two paths. Queries such as ray casts, overlaps, bounds
// and controller moves are checked straight after a transform changes, with no step in between.
// Trigger and collision events need frames to run first, and a Recorder component on each side
// counts what arrived. Because events come from comparing one step with the next, the number of
// steps between two moves is part of what a test states.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class PhysicsTest : public ::testing::Test {
 protected:
  // Places the object before the collider is added, so the component starts life at pos. The raw
  // pointer belongs to the created object: tests don't free it, and it must not be used once that
  // object is destroyed.
  template <class T>
  T* Make(const char* name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    return go->AddComponent<T>();
  }
  // Runs n frames with the same time argument each, so the tests can speak of n physics steps
  // without repeating it.
  void Steps(int n) { te.Frames(n, 0.02); }
  // googletest builds a new fixture for each test, so each one gets its own engine and starts
  // without the colliders of the test before.
  TestEngine te;
};

// ---- ray casts ----

struct RayCase {
  const char* shape;
  // dir need not have unit length. The row with {0, -2, 0} still expects 9, the distance from y =
  // 10 down to the box top at y = 1, and not half of that.
  Vector3 origin, dir;
  float maxDistance;
  // When false, distance and normal are never read, which is why the missing rows fill them with 0
  // and {}.
  bool hit;
  float distance;
  Vector3 normal;
};

class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Builds the one shape a row names, casts the row's ray and compares the result with the row. A
// shape name that matches none of the first three falls through to the terrain.
TEST_P(RayTable, HitOrMiss) {
  const RayCase& c = GetParam();
  // Copied into a std::string so that == below compares the characters; on two const char* it
  // would compare addresses.
  std::string shape = c.shape;
  // Every shape sits at (0, 0, 5) and reaches 1 unit from its centre along z.
  if (shape == "box") {
    Make<BoxCollider>("s", {0, 0, 5})->size = {2, 2, 2};
  } else if (shape == "sphere") {
    Make<SphereCollider>("s", {0, 0, 5})->radius = 1;
  } else if (shape == "capsule") {
    auto* cap = Make<CapsuleCollider>("s", {0, 0, 5});
    cap->radius = 1;
    cap->height = 4;  // along y: ends at y = +-1, top at y = 2
  } else {
    // The position is the terrain's corner, not its centre: it covers x and z from -50 to 50. That
    // puts the row at x = 80 outside it. The heights are left at their defaults, and the rows
    // expect ground at y = 0.
    Make<Terrain>("s", {-50, 0, -50})->size = {100, 10, 100};
  }
  RaycastHit hit;
  // Must be an ASSERT: if a hit was expected and none came, the checks below would read a
  // RaycastHit that nothing filled in.
  ASSERT_EQ(Physics::Raycast(c.origin, c.dir, c.maxDistance, hit), c.hit);
  if (!c.hit) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  ExpectNear(hit.normal, c.normal);
  // Recomputes the point from the unit direction. For the terrain row from {0, 10, 0} along {1,
  // -1, 0}, sqrt(200) is about 14.14, and 14.14 times (0.707, -0.707, 0) leads to (10, 0, 0).
  ExpectNear(hit.point, c.origin + c.dir.normalized() * c.distance);
  EXPECT_EQ(hit.collider->gameObject()->name(), "s");
}

// The box face is 4 away, so a limit of 3.9 misses it. For the capsule ray at y = 1.9, the upper
// cap's centre is at y = 1, so the ray passes 0.9 above it and enters sqrt(1 - 0.81), about 0.436,
// before z = 5. The infinite ray at (0.9, 1.9) is sqrt(0.81 + 0.81), about 1.27, from that centre:
// outside the radius of 1, though inside the enclosing box. A shape that holds the ray's origin is
// not hit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTable,
    ::testing::Values(
        RayCase{"box", {0, 0, 0}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        RayCase{"box", {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        RayCase{"box", {0, 1.5f, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"box", {0, 0, 5}, {0, 0, 1}, 100, false, 0, {}},  // starts inside
        RayCase{"box", {0, 10, 5}, {0, -2, 0}, 100, true, 9, {0, 1, 0}},
        RayCase{"box", {0, 0, 0}, {0, 0, -1}, 100, false, 0, {}},  // points away
        RayCase{"sphere", {0, 0, 0}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        RayCase{"sphere", {-5, 0, 5}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
        RayCase{"sphere", {0, 1.01f, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"sphere", {0, 0.5f, 5}, {0, 0, 1}, 100, false, 0, {}},  // starts inside
        RayCase{"capsule", {0, 0, 0}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
        RayCase{"capsule", {0, 10, 5}, {0, -1, 0}, 100, true, 8, {0, 1, 0}},
        RayCase{"capsule",
                {0, 1.9f, 0},
                {0, 0, 1},
                100,
                true,
                5 - std::sqrt(1 - 0.81f),
                {0, 0.9f, -std::sqrt(1 - 0.81f)}},
        RayCase{"capsule", {0, 2.1f, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"capsule", {0, 0, 5}, {1, 0, 0}, 100, false, 0, {}},  // starts inside
        // Through the corner of its box, past the rounded top, with no length limit.
        RayCase{"capsule",
                {0.9f, 1.9f, 0},
                {0, 0, 1},
                std::numeric_limits<float>::infinity(),
                false,
                0,
                {}},
        RayCase{"terrain", {3, 10, 4}, {0, -1, 0}, 100, true, 10, {0, 1, 0}},
        RayCase{"terrain", {0, 10, 0}, {1, -1, 0}, 100, true, std::sqrt(200.0f), {0, 1, 0}},
        RayCase{"terrain", {0, 10, 0}, {0, 1, 0}, 100, false, 0, {}},
        RayCase{"terrain", {0, -1, 0}, {0, -1, 0}, 100, false, 0, {}},  // under the ground
        RayCase{"terrain", {80, 10, 0}, {0, -1, 0}, 100, false, 0, {}}  // outside its area
        ));

// Bounds and rays are read right after the transform changes, with no step between, so both must
// follow the current transform and not the one from the last step.
TEST_F(PhysicsTest, RotatedScaledBoxBoundsAndRay) {
  auto* box = Make<BoxCollider>("b", {0, 0, 0});
  box->size = {2, 2, 2};
  box->transform()->SetLocalScale({2, 1, 1});    // 4 x 2 x 2
  // The scale acts along the box's own axes before the turn: the half size of 2 along its x ends
  // up along world z, and the half size of 1 along its z ends up along world x.
  box->transform()->SetEulerAngles({0, 90, 0});  // long side now along z
  engine::Bounds b = box->bounds();
  ExpectNear(b.min, {-1, -1, -2});
  ExpectNear(b.max, {1, 1, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 100, hit));
  // From z = -10 to the face at z = -2. The ray along x below starts as far away but meets the
  // short side at x = -1, hence 9.
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  ExpectNear(hit.normal, {0, 0, -1});
  ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  // 45 degrees: the corner reaches sqrt(2) along x for a unit half size.
  box->transform()->SetLocalScale({1, 1, 1});
  box->transform()->SetEulerAngles({0, 45, 0});
  EXPECT_NEAR(box->bounds().max.x, std::sqrt(2.0f), 1e-3f);
  // This ray meets the vertical edge at x = -sqrt(2), where two faces join. The distance is
  // definite there but the normal is not, so the normal goes unchecked.
  ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3f);
}

// Three colliders lie on one ray at z = 1.5, 3 and 6. Each step removes or restores one of them,
// and the next cast shows which collider is now the nearest that counts.
TEST_F(PhysicsTest, NearestFirstTriggersAndInactiveIgnored) {
  auto* nearBox = Make<BoxCollider>("near", {0, 0, 3});
  auto* farBox = Make<BoxCollider>("far", {0, 0, 6});
  auto* trigger = Make<SphereCollider>("trigger", {0, 0, 1.5f});
  trigger->isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, nearBox);
  // The last argument lets triggers take part. Without it the cast above went through the sphere
  // at z = 1.5 and reached the box behind it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::kAllLayers, true));
  EXPECT_EQ(hit.collider, trigger);
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  // The trigger is left out here too, and the far box at index 1 shows that the results run from
  // near to far.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, farBox);

  nearBox->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, farBox);
  // Disabling the collider alone must hide it from rays just as deactivating the whole object
  // does. With near inactive and far disabled, nothing is left to hit.
  farBox->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  nearBox->gameObject()->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, nearBox);
  // The far box is still disabled, so a miss now proves that the destroyed box left the query data
  // at once, without a step. nearBox dangles from here on.
  engine::DestroyImmediate(nearBox->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

TEST_F(PhysicsTest, OverlapSphereAndManyColliders) {
  // Boxes of the default size 1 stand 3 apart, so box i spans 3i - 0.5 to 3i + 0.5 along x, with
  // gaps of 2 between them.
  for (int i = 0; i < 400; ++i) Make<BoxCollider>("crate", {static_cast<float>(i) * 3, 0, 0});
  auto found = Physics::OverlapSphere({30, 0, 0}, 2.4f);  // the neighbours' faces are 2.5 away
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->transform()->position().x, 30);
  // Midway between the boxes at 30 and 33 the nearest faces are at 30.5 and 32.5, each 1 away, so
  // a radius of 1.1 reaches both.
  EXPECT_EQ(Physics::OverlapSphere({31.5f, 0, 0}, 1.1f).size(), 2u);
  EXPECT_TRUE(Physics::OverlapSphere({1.5f, 5, 0}, 1).empty());
  // Neighbours only touch their own neighbours: 399 candidate pairs at most.
  EXPECT_TRUE(Physics::BroadPhasePairs().empty());
}

// With resolution 2 the four heights are the corners, x running fastest, as fractions of size.y.
// At x = 2.5 of 10 the fraction is 0.25, and 0.25 * 4 gives height 1, whatever z is.
TEST_F(PhysicsTest, TerrainHeightFieldIsBilinear) {
  auto* t = Make<Terrain>("ground", {0, 0, 0});
  t->size = {10, 4, 10};
  t->resolution = 2;
  t->heights = {0, 1, 0, 1};  // rises along x from 0 to 4
  EXPECT_NEAR(t->SampleHeight({2.5f, 0, 7}), 1, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 10, 5}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  // The ground climbs 4 over a length of 10, a slope of 0.4, so the normal leans back against the
  // climb by that much before it is normalized.
  ExpectNear(hit.normal, Vector3{-0.4f, 1, 0}.normalized());
}

// ---- triggers and collision start ----

struct Recorder : engine::Component {
  // These only ever grow, so a test that moves things several times compares running totals, not
  // counts per step.
  int enters = 0, exits = 0, collisions = 0;
  // Shared by enter and leave: it holds the other collider of whichever event came last, and is
  // not cleared if that collider is destroyed.
  Collider* last = nullptr;
  engine::Collision lastCollision;
  // Switches that make OnTriggerEnter misbehave, by throwing or by destroying the other object in
  // the middle of the callback. fail is tested first, so with both set the throw wins.
  bool fail = false, destroyOther = false;
  void OnTriggerEnter(Collider* other) override {
    // Counted before the throw or the destruction, so a test can still see that the handler was
    // called.
    ++enters;
    last = other;
    if (fail) throw std::runtime_error("boom");
    if (destroyOther) engine::DestroyImmediate(other->gameObject());
  }
  void OnTriggerExit(Collider* other) override {
    ++exits;
    last = other;
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    ++collisions;
    // Keeps a copy, so that the collider and normal can be examined after the step has returned.
    lastCollision = c;
  }
};

TEST_F(PhysicsTest, TriggerEnterAndLeaveOncePerTransition) {
  auto* zone = Make<BoxCollider>("zone", {0, 0, 0});
  zone->size = {4, 4, 4};
  zone->isTrigger = true;
  auto* zoneRec = zone->gameObject()->AddComponent<Recorder>();
  auto* ball = Make<SphereCollider>("ball", {10, 0, 0});
  // The zone has no body, so the ball needs one for the pair to be looked at. Kinematic keeps it
  // where SetPosition puts it.
  ball->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
  Steps(3);
  EXPECT_EQ(zoneRec->enters, 0);

  ball->transform()->SetPosition({2.4f, 0, 0});  // the sphere reaches 1.9 < 2
  // Five steps of continued overlap must still yield a single enter on each side.
  Steps(5);
  EXPECT_EQ(zoneRec->enters, 1);
  EXPECT_EQ(ballRec->enters, 1);
  EXPECT_EQ(zoneRec->last, ball);
  EXPECT_EQ(ballRec->last, zone);

  ball->transform()->SetPosition({10, 0, 0});
  Steps(5);
  EXPECT_EQ(zoneRec->exits, 1);
  EXPECT_EQ(ballRec->exits, 1);

  // In and out again between two steps: the step never sees the visit.
  ball->transform()->SetPosition({0, 0, 0});
  // Overlap is judged where things stand when a step runs. Both moves happen before the next one,
  // so the total stays at 1.
  ball->transform()->SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneRec->enters, 1);

  // Deactivated inside the zone: the pair ends without a leave event, and a
  // fresh entry is reported when it comes back.
  ball->transform()->SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneRec->enters, 2);
  ball->gameObject()->SetActive(false);
  Steps(2);
  // Still the 1 from the earlier departure. Deactivation drops the pair silently, and because it
  // is dropped, the return counts as a new entry and brings enters to 3.
  EXPECT_EQ(zoneRec->exits, 1);
  ball->gameObject()->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneRec->enters, 3);
}

// A handler that throws must not end the step or rob the other side of its event; the exception
// turns into a logged error.
TEST_F(PhysicsTest, FailingTriggerHandlerIsOneErrorLine) {
  auto* zone = Make<SphereCollider>("zone", {0, 0, 0});
  zone->isTrigger = true;
  auto* rec = zone->gameObject()->AddComponent<Recorder>();
  rec->fail = true;
  auto* other = Make<SphereCollider>("walker", {0.5f, 0, 0});
  other->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* otherRec = other->gameObject()->AddComponent<Recorder>();
  Steps(1);
  EXPECT_EQ(rec->enters, 1);
  EXPECT_EQ(otherRec->enters, 1);  // the other side still hears of it
  auto errors = te.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The line opens with the object's name and closes with the component, the method and the
  // exception's text. What stands between the two is left open.
  EXPECT_TRUE(errors[0].starts_with("zone: ")) << errors[0];
  EXPECT_TRUE(errors[0].ends_with("Recorder.OnTriggerEnter failed: boom")) << errors[0];
}

TEST_F(PhysicsTest, HandlerDestroyingTheOtherSideEndsThePair) {
  auto* a = Make<SphereCollider>("a", {0, 0, 0});
  a->isTrigger = true;
  auto* b = Make<SphereCollider>("b", {0.5f, 0, 0});
  b->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* ra = a->gameObject()->AddComponent<Recorder>();
  auto* rb = b->gameObject()->AddComponent<Recorder>();
  // Both sides are armed, since the test doesn't rely on which of them is told first.
  ra->destroyOther = rb->destroyOther = true;
  Steps(1);
  // Whichever side hears first removes the other, which then hears nothing.
  Recorder* survivor = GameObject::Find("a") ? ra : rb;
  // Read through the survivor alone: the other Recorder went with its object, so its pointer must
  // not be followed.
  EXPECT_EQ(survivor->enters, 1);
  Steps(2);
  EXPECT_EQ(survivor->enters, 1);
  // The pair vanished by destruction, which like deactivation brings no leave event.
  EXPECT_EQ(survivor->exits, 0);
}

TEST_F(PhysicsTest, CollisionStartOnceAndOnlyWithADynamicBody) {
  auto* wall = Make<BoxCollider>("wall", {0, 0, 0});
  auto* wallRec = wall->gameObject()->AddComponent<Recorder>();
  auto* crate = Make<BoxCollider>("crate", {5, 0, 0});
  auto* body = crate->gameObject()->AddComponent<engine::Rigidbody>();
  auto* crateRec = crate->gameObject()->AddComponent<Recorder>();

  body->isKinematic = true;  // kinematic against static: no contact reported
  // Two unit boxes with centres 0.9 apart overlap by 0.1, so the missing event comes from the
  // kinematic body and not from a lack of contact.
  crate->transform()->SetPosition({0.9f, 0, 0});
  Steps(2);
  EXPECT_EQ(crateRec->collisions, 0);

  crate->transform()->SetPosition({5, 0, 0});
  // One step apart before the body turns dynamic, so that the next overlap is a fresh contact.
  Steps(1);
  body->isKinematic = false;
  crate->transform()->SetPosition({0.9f, 0, 0});
  // Four steps in which the contact may last, yet each side counts one start.
  Steps(4);
  EXPECT_EQ(crateRec->collisions, 1);
  EXPECT_EQ(wallRec->collisions, 1);
  EXPECT_EQ(crateRec->lastCollision.collider, wall);
  EXPECT_EQ(wallRec->lastCollision.collider, crate);
  // Each side receives the normal pointing towards itself, so the two have opposite signs.
  EXPECT_GT(crateRec->lastCollision.normal.x, 0);  // from the wall towards the crate
  EXPECT_LT(wallRec->lastCollision.normal.x, 0);

  crate->transform()->SetPosition({5, 0, 0});
  // The step at a distance is needed: without it no step would see the boxes apart, and the second
  // approach would not be a new start.
  Steps(1);
  crate->transform()->SetPosition({0.9f, 0, 0});
  Steps(1);
  EXPECT_EQ(crateRec->collisions, 2);
}

// ---- character controller ----

TEST_F(PhysicsTest, ControllerSlidesAlongAWall) {
  auto* wall = Make<BoxCollider>("wall", {2, 1, 0});
  wall->size = {1, 10, 20};  // face at x = 1.5
  auto* cc = Make<CharacterController>("player", {0, 1, 0});
  int flags = cc->Move({3, 0, 3});
  EXPECT_EQ(flags, engine::kCollidedSides);
  // There is no floor in this scene, and touching a wall must not count as standing.
  EXPECT_FALSE(cc->isGrounded);
  ExpectNear(cc->transform()->position(), {1.5f - cc->radius, 1, 3}, 2e-3f);
}

TEST_F(PhysicsTest, ControllerGroundedOnFloorAndTerrainAndAtAnEdge) {
  auto* floor = Make<BoxCollider>("floor", {0, -0.5f, 0});
  floor->size = {4, 1, 4};                                       // top at y = 0, edge at x = 2
  auto* cc = Make<CharacterController>("player", {0, 1.5f, 0});  // bottom at 0.5
  EXPECT_EQ(cc->Move({0, -2, 0}), engine::kCollidedBelow);
  EXPECT_TRUE(cc->isGrounded);
  // The centre rests 1 above the floor, as the bottom is 1 below it. Of the 2 units asked for, 0.5
  // were travelled.
  EXPECT_NEAR(cc->transform()->position().y, 1, 2e-3f);
  cc->Move({0, 0, 0});
  EXPECT_TRUE(cc->isGrounded);  // resting on it still counts

  // Over the edge by less than the radius: the rim still holds it.
  cc->transform()->SetPosition({2.3f, 1.2f, 0});
  cc->Move({0, -0.5f, 0});
  EXPECT_TRUE(cc->isGrounded);
  // The centre is 0.3 past the edge. With the rim 0.5 from the lower end of the core, that end
  // sits sqrt(0.25 - 0.09) = 0.4 above the floor, and the centre 0.5 higher, at 0.9.
  ExpectNear(cc->transform()->position(), {2.3f, 0.9f, 0}, 2e-3f);  // rim 0.5 from the core

  // Past it: nothing below.
  cc->transform()->SetPosition({3, 1, 0});
  // At x = 3 the controller is 1 past the edge, more than its radius of 0.5, so the whole 0.2 is
  // travelled and the earlier grounded state is lost.
  cc->Move({0, -0.2f, 0});
  EXPECT_FALSE(cc->isGrounded);
  EXPECT_NEAR(cc->transform()->position().y, 0.8f, 1e-4f);

  auto* ground = Make<Terrain>("ground", {10, 0, -10});
  ground->size = {20, 4, 20};
  ground->resolution = 2;
  // Heights are fractions of size.y, so 0.5 * 4 puts the ground at 2 and the resting centre at 3.
  ground->heights = {0.5f, 0.5f, 0.5f, 0.5f};  // flat at y = 2
  cc->transform()->SetPosition({20, 5, 0});
  cc->Move({0, -5, 0});
  EXPECT_TRUE(cc->isGrounded);
  EXPECT_NEAR(cc->transform()->position().y, 3, 2e-3f);
  // A purely sideways move must keep the contact with the ground, although nothing presses the
  // controller down.
  cc->Move({1, 0, 0});
  EXPECT_TRUE(cc->isGrounded);
  EXPECT_NEAR(cc->transform()->position().x, 21, 1e-3f);
}

TEST_F(PhysicsTest, ControllerWalksIntoATrigger) {
  auto* zone = Make<BoxCollider>("exit", {5, 1, 0});
  zone->isTrigger = true;
  auto* rec = zone->gameObject()->AddComponent<Recorder>();
  auto* cc = Make<CharacterController>("player", {0, 1, 0});
  cc->Move({5, 0, 0});  // triggers do not block
  EXPECT_NEAR(cc->transform()->position().x, 5, 1e-4f);
  // Move changes the position at once, but the trigger hears of it when a step runs. The
  // controller has no Rigidbody here: it counts as a moving side by itself, and is handed over as
  // the collider.
  Steps(1);
  EXPECT_EQ(rec->enters, 1);
  EXPECT_EQ(rec->last, cc);
}

// ---- only pairs where something moves ----

// A trigger box resting on a static floor box (tests/fixtures/physics): scenery
// against scenery reports nothing; a body on either side, or on the trigger's
// parent, makes them meet.
struct RestingCase {
  const char* name;
  // Null means that no body is added, and kinematic is then ignored.
  const char* bodyOn;  // object given a Rigidbody, or none
  bool kinematic;
  bool meet;
};
// googletest finds this overload through the type's namespace and prints the case by name;
// otherwise it would show the struct's raw bytes.
void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.name; }

class RestingTrigger : public PhysicsTest, public ::testing::WithParamInterface<RestingCase> {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use both recorders
  // without checking them for null.
  void SetUp() override {
    ASSERT_TRUE(te->LoadSceneNow(
        (testing_support::FixturesDir() / "physics" / "resting_trigger.json").string()))
        << ::testing::PrintToString(te.log().Errors());
    zone = te.Object("Zone")->AddComponent<Recorder>();
    floor = te.Object("Floor")->AddComponent<Recorder>();
  }
  Recorder* zone = nullptr;
  Recorder* floor = nullptr;
};

TEST_P(RestingTrigger, MeetsTheFloorOnlyWhenOneSideMoves) {
  const RestingCase& c = GetParam();
  // The body is added before the first step, so the pair is judged with it from the start.
  if (c.bodyOn) te.Object(c.bodyOn)->AddComponent<engine::Rigidbody>()->isKinematic = c.kinematic;
  Steps(3);
  // One number serves for enters and exits: a pair that never met has nothing to end when the
  // trigger is lifted.
  const int expected = c.meet ? 1 : 0;
  EXPECT_EQ(zone->enters, expected);
  EXPECT_EQ(floor->enters, expected);
  if (c.meet) {
    EXPECT_EQ(zone->last, te.Object("Floor")->GetComponent<BoxCollider>());
    EXPECT_EQ(floor->last, te.Object("Zone")->GetComponent<BoxCollider>());
  }
  // Carrier is the trigger's parent, so moving it takes the zone along, whichever object has the
  // body.
  te.Object("Carrier")->transform()->SetPosition({0, 10, 0});  // lifted off the floor
  Steps(2);
  EXPECT_EQ(zone->exits, expected);
  EXPECT_EQ(floor->exits, expected);
  EXPECT_EQ(zone->collisions + floor->collisions, 0);  // a trigger never collides
  EXPECT_TRUE(te.log().Errors().empty());
}

// The lambda turns each name into part of the test's name, so names must be unique and free of
// spaces. The two rows with a body on Zone differ in kinematic alone: unlike a collision, a
// trigger pair does not need a dynamic body.
INSTANTIATE_TEST_SUITE_P(
    Table, RestingTrigger,
    ::testing::Values(RestingCase{"NeitherMoves", nullptr, false, false},
                      RestingCase{"KinematicBodyOnTheTrigger", "Zone", true, true},
                      RestingCase{"DynamicBodyOnTheTrigger", "Zone", false, true},
                      RestingCase{"BodyOnTheTriggersParent", "Carrier", true, true},
                      RestingCase{"BodyUnderTheFloor", "Floor", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture with TEST_F, so it runs once and has no row: GetParam must not be called here.
// The walker pairs with the zone, which must not wake the resting pair of zone and floor.
TEST_F(RestingTrigger, AControllerWalkingInIsMetAndTheFloorStaysQuiet) {
  auto* walker = te.Object("Walker")->GetComponent<CharacterController>();
  Steps(2);
  walker->Move({-8, 0, 0});
  Steps(1);
  EXPECT_EQ(zone->enters, 1);
  EXPECT_EQ(zone->last, walker);
  // The reverse of the first move, taking the walker back out so that one leave event follows.
  walker->Move({8, 0, 0});
  Steps(1);
  EXPECT_EQ(zone->exits, 1);
  EXPECT_EQ(floor->enters + floor->exits + floor->collisions, 0);
}

// Adds components by string, the way data can name them. EXPECT lets the loop go on, so one run
// lists every name that fails to resolve.
TEST_F(PhysicsTest, TypesAreRegisteredByName) {
  GameObject* go = GameObject::Create("x");
  for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider",
                           "CharacterController", "Rigidbody", "Terrain"})
    EXPECT_NE(go->AddComponent(name), nullptr) << name;
}

}  // namespace
