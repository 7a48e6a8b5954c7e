// The sniper kit: move shaping and facing, look limits, the motor on the ground
// and in a jump, gun fire rate and bolt-action re-chamber, the scope and its
// magnification through the gun handler, bullets that run the receiver's hit step
// before the damage reaches the object and its ancestors, and the crosshair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/gui/GuiModule.h"
#include "platform/media/Camera.h"
#include "platform/packages/SniperKit.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::Vector3;
using namespace engine::sniper;
using testing_support::TestEngine;

namespace {

// Shared record of what happened, in order.
std::vector<std::string>& Events() {
  // The static list outlives each test, so the fixture clears it before the next one. Tests
  // compare the whole list at once, which proves the order of the entries and that nothing extra
  // happened.
  static std::vector<std::string> events;
  return events;
}

// Besides logging, this probe makes its object vulnerable: a bullet sends no damage to an object
// that has no HitReceiver. It notes whether a bullet was passed along with the hit.
class RecordingReceiver : public HitReceiver {
 public:
  void OnHit(const engine::RaycastHit& hit, Bullet* bullet) override {
    Events().push_back("hit " + hit.collider->gameObject()->name() +
                       (bullet ? " by bullet" : " by nothing"));
  }
};

// Logs damage under its object's name, so one shot that reaches several ancestors leaves one entry
// for each, in the order they were reached.
class DamageProbe : public engine::Component {
 public:
  void ApplyDamage(float d) {
    // The cast drops any fraction, so damage in these tests should be whole numbers.
    Events().push_back(gameObject()->name() + " damage " + std::to_string(static_cast<int>(d)));
  }
};

// Runs before every test of the fixture, but the registry is shared by the whole process, so the
// flag lets only the first call register the types.
void RegisterProbes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Registry& r = engine::Registry::Get();
  r.Component<RecordingReceiver, HitReceiver>("SniperTestReceiver");
  r.Component<DamageProbe>("SniperTestDamageProbe", [](engine::TypeBuilder<DamageProbe>& t) {
    // The damage arrives as a message looked up by name. Without this entry the probe would never
    // hear it and the damage checks would fail.
    t.Op("ApplyDamage", &DamageProbe::ApplyDamage);
  });
}

class SniperKit : public ::testing::Test {
 protected:
  // The scope flag, the crosshair flag and the shot hook are static members of Gun, so a value
  // left by one test would leak into the next. The engine member is already built when this runs.
  void SetUp() override {
    RegisterProbes();
    Events().clear();
    Gun::scopeOn = false;
    Gun::showCrosshair = true;
    savedHook_ = Gun::onBoltActionShot;  // the game's hook, put back afterwards
    Gun::onBoltActionShot = nullptr;
  }
  void TearDown() override {
    Gun::scopeOn = false;
    Gun::showCrosshair = true;
    // Tests install hooks that capture their local counters by reference. Those locals are gone
    // once the test body ends, so the hook must be replaced here.
    Gun::onBoltActionShot = savedHook_;
  }
  std::function<void()> savedHook_;

  GameObject* Box(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    // The position is in world space even under a parent: Part is placed at z 10 below a root at z
    // 10, and a bullet meets its near face at 9.5.
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>();
    return go;
  }
  // A player with its camera and, unless told otherwise, a gun under the camera.
  struct Rig {
    GameObject* body;
    GameObject* camera;
    GunHandler* handler;
    Gun* gun;
  };
  Rig MakeRig(bool withGun = true, GunFireMode mode = GunFireMode::SemiAutomatic) {
    // Value-initialised, so gun stays null when no gun is asked for.
    Rig rig{};
    rig.body = GameObject::Create("Player");
    rig.camera = GameObject::Create("Cam", rig.body->transform());
    rig.camera->AddComponent<engine::Camera>();
    if (withGun) {
      GameObject* g = GameObject::Create("Rifle", rig.camera->transform());
      rig.gun = g->AddComponent<Gun>();
      rig.gun->fireMode = mode;
    }
    rig.handler = rig.body->AddComponent<GunHandler>();
    return rig;
  }

  // A member, so each test gets an engine and scene of its own, which last until after TearDown.
  TestEngine te;
};

// ---- controller and motor ----

TEST_F(SniperKit, MoveIsNormalisedAndScaledByTheSquareOfItsCappedLength) {
  // The zero row guards the normalising step, since a division by its length would give NaN and
  // fail the check. In the last row height is dropped before measuring: counted in, it would leave
  // z near -0.2 instead of -1.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{1, 0, 0}, {1, 0, 0}},
      {{0, 0, 0.5f}, {0, 0, 0.25f}},
      {{0.3f, 0, 0.4f}, {0.15f, 0, 0.2f}},  // length 0.5: a quarter of the unit direction
      {{3, 0, 4}, {0.6f, 0, 0.8f}},         // longer than 1: capped
      {{0, 5, -1}, {0, 0, -1}},             // height is not movement
  };
  for (const Case& c : cases) {
    Vector3 v = FPSController::ShapeMove(c.in);
    EXPECT_NEAR(v.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.z;
    EXPECT_NEAR(v.y, c.out.y, 1e-5f);
    EXPECT_NEAR(v.z, c.out.z, 1e-5f) << c.in.x << "," << c.in.z;
  }
}

TEST_F(SniperKit, MoveIsTurnedIntoTheBodysFacingAndHandedToTheMotor) {
  GameObject* body = GameObject::Create("Player");
  auto* motor = body->AddComponent<CharacterMotor>();
  auto* fps = body->AddComponent<FPSController>();
  // A quarter turn about y carries local forward, +z, onto world +x.
  body->transform()->SetEulerAngles({0, 90, 0});
  fps->Move({0, 0, 1});
  EXPECT_NEAR(motor->inputMoveDirection.x, 1.0f, 1e-4f);
  EXPECT_NEAR(motor->inputMoveDirection.z, 0.0f, 1e-4f);
  fps->Move({0, 0, 0.5f});
  // Half input squares to a quarter, and turning it to the body's facing leaves the length alone.
  EXPECT_NEAR(motor->inputMoveDirection.magnitude(), 0.25f, 1e-4f);
}

TEST_F(SniperKit, LookInputPersistsTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
  Rig rig = MakeRig(false);
  auto* fps = rig.body->AddComponent<FPSController>();
  fps->sensitivityX = 2;
  fps->sensitivityY = 10;
  // Set once and applied again on every frame until changed. Pitch therefore climbs 1 x 10 degrees
  // a frame, 30 after three frames.
  fps->lookInput = {1.5f, 1};
  te.Frames(3);
  EXPECT_NEAR(rig.body->transform()->eulerAngles().y, 9.0f, 1e-3f);  // 3 x 1.5 x 2
  EXPECT_NEAR(fps->pitch(), 30.0f, 1e-3f);
  EXPECT_GT(rig.camera->transform()->forward().y, 0.4f);  // looking up
  // Ten more frames would bring the pitch to 130 without the limit.
  te.Frames(10);
  EXPECT_FLOAT_EQ(fps->pitch(), fps->maximumY);
  // Asks for 1000 degrees down in a single frame, so the lower limit has to hold within one step
  // too.
  fps->lookInput = {0, -100};
  te.Frames(1);
  EXPECT_FLOAT_EQ(fps->pitch(), fps->minimumY);
  EXPECT_LT(rig.camera->transform()->forward().y, -0.8f);
}

TEST_F(SniperKit, MotorFallsToTheGroundWalksAndJumpsOnlyFromTheGround) {
  GameObject* ground = GameObject::Create("Ground");
  // Moved back so that the player at the origin, and its walk along +x, stay over the terrain.
  ground->transform()->SetPosition({-50, 0, -50});
  ground->AddComponent<engine::Terrain>();
  GameObject* body = GameObject::Create("Player");
  body->transform()->SetPosition({0, 3, 0});
  body->AddComponent<engine::CharacterController>();
  auto* motor = body->AddComponent<CharacterMotor>();
  te.Frames(90);
  ASSERT_TRUE(motor->grounded());
  const float standing = body->transform()->position().y;
  EXPECT_NEAR(standing, 1.0f, 0.1f);

  motor->inputMoveDirection = {1, 0, 0};
  te.Frames(60);
  // Sixty default frames make about one second, so the distance walked matches the speed. The
  // tolerance leaves room for getting up to speed.
  EXPECT_NEAR(body->transform()->position().x, motor->walkSpeed, 0.3f);
  motor->inputMoveDirection = {};

  motor->inputJump = true;
  te.Frames(10);
  EXPECT_FALSE(motor->grounded());
  EXPECT_GT(body->transform()->position().y, standing + 0.5f);
  te.Frames(120);  // held all the way: lands, and jumps again from the ground
  float top = 0;
  bool landed = false;
  motor->inputJump = false;
  // The button may be let go in mid-air, so these frames give the body time to come down. With the
  // button released it must then stay at standing height.
  for (int i = 0; i < 120; ++i) {
    te.Frames(1);
    top = std::max(top, body->transform()->position().y);
    landed = landed || motor->grounded();
  }
  EXPECT_TRUE(landed);
  EXPECT_NEAR(body->transform()->position().y, standing, 0.1f);
}

TEST_F(SniperKit, AFrozenGameHoldsTheMotorStill) {
  GameObject* body = GameObject::Create("Player");
  body->transform()->SetPosition({0, 3, 0});
  body->AddComponent<engine::CharacterController>();
  auto* motor = body->AddComponent<CharacterMotor>();
  // There is no ground below and a direction is set, so both gravity and walking would move the
  // body if time ran.
  motor->inputMoveDirection = {1, 0, 0};
  engine::Time::SetTimeScale(0);
  te.Frames(30);
  EXPECT_EQ(body->transform()->position(), (Vector3{0, 3, 0}));
  engine::Time::SetTimeScale(1);
}

// ---- guns ----

TEST_F(SniperKit, ASemiAutomaticGunKeepsItsFireRate) {
  Rig rig = MakeRig(true, GunFireMode::SemiAutomatic);
  // The rate is the wait in seconds between shots, not shots per second.
  rig.gun->fireRate = 0.5f;
  int boltShots = 0;
  Gun::onBoltActionShot = [&] { ++boltShots; };
  te.Frames(1);
  EXPECT_TRUE(rig.handler->Fire());
  EXPECT_FALSE(rig.handler->Fire());  // same moment
  te.Frames(15, 0.02);                // 0.3 s
  EXPECT_FALSE(rig.handler->Fire());
  te.Frames(11, 0.02);  // 0.52 s
  // The refused try at 0.3 s must not restart the wait: if it did, the gun would not be ready
  // before 0.8 s.
  EXPECT_TRUE(rig.handler->Fire());
  EXPECT_EQ(rig.gun->shotsFired(), 2);
  // The hook belongs to bolt-action guns, so two semi-automatic shots leave it uncalled.
  EXPECT_EQ(boltShots, 0);
}

TEST_F(SniperKit, ABoltActionGunReChambersBetweenShotsAndReportsEachShot) {
  Rig rig = MakeRig(true, GunFireMode::BoltAction);
  // Both waits apply and the longer one decides: 0.1 s for the rate, 1 s for the bolt.
  rig.gun->fireRate = 0.1f;
  rig.gun->boltTime = 1.0f;
  int boltShots = 0;
  Gun::onBoltActionShot = [&] { ++boltShots; };
  te.Frames(1);
  EXPECT_TRUE(rig.handler->Fire());
  // No frame has run since the shot, so the hook is called from within Fire itself.
  EXPECT_EQ(boltShots, 1);
  te.Frames(25, 0.02);  // 0.5 s: past the fire rate, still re-chambering
  EXPECT_FALSE(rig.handler->Fire());
  EXPECT_EQ(boltShots, 1);
  te.Frames(26, 0.02);  // 1.02 s
  EXPECT_TRUE(rig.handler->Fire());
  EXPECT_EQ(boltShots, 2);
}

TEST_F(SniperKit, TheScopeTogglesOnlyWithACurrentGunAndTheViewFollowsTheMagnification) {
  Rig none = MakeRig(false);
  none.handler->ToggleScope();
  EXPECT_FALSE(Gun::scopeOn);
  // Removes the gunless player before the second rig brings its own camera and handler.
  engine::Destroy(none.body);

  Rig rig = MakeRig(true);
  rig.gun->magnificationLevels = {2, 4};
  rig.gun->magnificationIndex = 1;
  auto* cam = rig.camera->GetComponent<engine::Camera>();
  rig.handler->ToggleScope();
  EXPECT_TRUE(Gun::scopeOn);
  // The flag flips at once, but the camera's view is only brought into line during a frame, so
  // each toggle needs one before the view is checked.
  te.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 15.0f);  // 60 / 4
  rig.handler->ToggleScope();
  te.Frames(1);
  EXPECT_FALSE(Gun::scopeOn);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);

  // An inactive gun is no current gun.
  rig.gun->gameObject()->SetActive(false);
  EXPECT_EQ(rig.handler->currentGun(), nullptr);
  rig.handler->ToggleScope();
  EXPECT_FALSE(Gun::scopeOn);
  EXPECT_FALSE(rig.handler->Fire());
}

TEST_F(SniperKit, MagnificationMovesOneLevelPerStepAndStopsAtTheEnds) {
  Rig rig = MakeRig(true);
  rig.gun->magnificationLevels = {2, 4, 8};
  // Only the sign of a step counts: 5 moves from 1 to 2, and -3 from 2 to 1. A step of 0, or one
  // past either end, leaves the index where it is.
  struct Step {
    int step, index;
  } steps[] = {{-1, 0}, {1, 1}, {5, 2}, {1, 2}, {0, 2}, {-3, 1}, {-1, 0}, {-1, 0}};
  for (const Step& s : steps) {
    rig.handler->ZoomStep(s.step);
    EXPECT_EQ(rig.gun->magnificationIndex, s.index) << "after step " << s.step;
  }
  // Leaves the gun on the middle level, where a further step up would be possible, so only the gun
  // being inactive can explain the refusal below.
  rig.handler->ZoomStep(1);
  EXPECT_EQ(rig.gun->magnificationIndex, 1);
  // Inactive: nothing moves, whoever asks.
  rig.gun->gameObject()->SetActive(false);
  EXPECT_FALSE(rig.gun->StepMagnification(1));
  EXPECT_EQ(rig.gun->magnificationIndex, 1);
}

TEST_F(SniperKit, AFrozenGameDoesNotShoot) {
  Rig rig = MakeRig(true);
  te.Frames(1);
  engine::Time::SetTimeScale(0);
  EXPECT_FALSE(rig.handler->Fire());
  engine::Time::SetTimeScale(1);
  // No frame runs in between, so this also shows that the refused shot did not start the fire-rate
  // wait.
  EXPECT_TRUE(rig.handler->Fire());
}

TEST_F(SniperKit, TheDesktopFireButtonShootsUnlessTheMouseIsOverTheUi) {
  Rig rig = MakeRig(true);
  // With no wait between shots, a press that does not shoot cannot be blamed on the fire rate.
  rig.gun->fireRate = 0;
  rig.handler->fireButton = "Fire1";
  GameObject* canvas = ui_test::MakeCanvas("Canvas");
  ui_test::RectSetup s;
  // Anchors and pivot in the corner make the picture cover 0 to 200 on both axes: (100, 100) is on
  // it, (640, 360) is well clear.
  s.anchorMin = s.anchorMax = {0, 0};
  s.pivot = {0, 0};
  s.size = {200, 200};
  ui_test::MakeElement("Pause", canvas, s)->AddComponent<engine::Image>();
  auto press = [&](engine::Vector2 at) {
    te->inputFeed().SetMousePosition(at);
    te->inputFeed().SetButton("Fire1", true);
    te.Frames(1);
    // The release gets a frame of its own, so the next call counts as a new press.
    te->inputFeed().SetButton("Fire1", false);
    te.Frames(1);
  };
  press({640, 360});
  EXPECT_EQ(rig.gun->shotsFired(), 1);
  press({100, 100});  // on the button
  EXPECT_EQ(rig.gun->shotsFired(), 1);
  rig.handler->fireButton = "";
  press({640, 360});
  EXPECT_EQ(rig.gun->shotsFired(), 1);
}

// Builds its own engine instead of using the fixture, because the platform is part of the
// configuration the engine is constructed with.
TEST(SniperKitOnPhones, TheDesktopFireButtonIsIgnoredOnAPhone) {
  engine::EngineConfig config;
  config.platform = engine::RuntimePlatform::Android;
  TestEngine te(config);
  GameObject* body = GameObject::Create("Player");
  GameObject* rifle = GameObject::Create("Rifle", body->transform());
  Gun* gun = rifle->AddComponent<Gun>();
  gun->fireMode = GunFireMode::SemiAutomatic;
  body->AddComponent<GunHandler>()->fireButton = "Fire1";
  te->inputFeed().SetButton("Fire1", true);
  te.Frames(2);
  EXPECT_EQ(gun->shotsFired(), 0);
}

TEST(SniperKitOnPhones, OnScreenControlsStayOnlyOnPhones) {
  for (auto platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
    engine::EngineConfig config;
    config.platform = platform;
    // Built inside the loop, so each platform starts with a new engine and an empty slate.
    TestEngine te(config);
    GameObject* sticks = GameObject::Create("Sticks");
    sticks->AddComponent<MobileOnly>();
    // Checked without running a frame: the object is already switched off or left on when the
    // component has been added.
    EXPECT_EQ(sticks->activeSelf(), platform == engine::RuntimePlatform::Android)
        << engine::PlatformName(platform);
  }
}

// ---- bullets ----

TEST_F(SniperKit, ABulletRunsTheHitStepThenSendsTheDamageToTheObjectAndItsAncestors) {
  GameObject* root = GameObject::Create("Target");
  root->transform()->SetPosition({0, 0, 10});
  root->AddComponent<DamageProbe>();
  GameObject* part = Box("Part", {0, 0, 10}, root);
  part->AddComponent<DamageProbe>();
  auto* receiver = part->AddComponent<RecordingReceiver>();
  GameObject* effect = GameObject::Create("Spark");
  effect->SetActive(false);
  // The effect is an inactive template; a hit puts a copy of it into the scene.
  receiver->ParticleHit = effect;

  Rig rig = MakeRig(true);
  rig.gun->damage = 35;
  te.Frames(1);
  ASSERT_TRUE(rig.handler->Fire());
  // The hit step comes first, then the damage climbs from the object hit to its parent.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"hit Part by bullet", "Part damage 35", "Target damage 35"}));
  // The effect is spawned where the ray entered the box.
  GameObject* spark = nullptr;
  // The copy keeps the template's name, so the two are told apart by pointer.
  for (auto& go : te->activeScene().objects())
    if (go->name() == "Spark" && go.get() != effect) spark = go.get();
  ASSERT_NE(spark, nullptr);
  // The box is one unit deep around z 10, so its near face lies at 9.5.
  EXPECT_NEAR(spark->transform()->position().z, 9.5f, 1e-3f);
}

TEST_F(SniperKit, ABulletDamagesNothingWithoutAReceiverAndStopsAtTheFirstCollider) {
  GameObject* plain = Box("Plain", {0, 0, 10});
  plain->AddComponent<DamageProbe>();
  GameObject* behind = Box("Behind", {0, 0, 20});
  behind->AddComponent<DamageProbe>();
  behind->AddComponent<RecordingReceiver>();
  Rig rig = MakeRig(true);
  te.Frames(1);
  ASSERT_TRUE(rig.handler->Fire());
  // One empty list proves two things: Plain has a damage probe but no receiver, so it is spared,
  // and Behind, in the same line of fire, is never reached.
  EXPECT_TRUE(Events().empty()) << ::testing::PrintToString(Events());

  // Immediate, so the collider is out of the way at once. The frames after it let the fire-rate
  // wait run out.
  engine::DestroyImmediate(plain);
  te.Frames(60);
  ASSERT_TRUE(rig.handler->Fire());
  // The 10 is the gun's default damage, as this test sets none.
  EXPECT_EQ(Events(), (std::vector<std::string>{"hit Behind by bullet", "Behind damage 10"}));
}

TEST_F(SniperKit, TheBulletFliesFromTheCameraAlongItsView) {
  Box("Left", {-10, 0, 0})->AddComponent<RecordingReceiver>();
  Box("Ahead", {0, 0, 10})->AddComponent<RecordingReceiver>();
  Rig rig = MakeRig(true);
  // Turning the body carries the camera with it: its view swings from +z to -x, away from Ahead
  // and onto Left.
  rig.body->transform()->SetEulerAngles({0, -90, 0});
  te.Frames(1);
  ASSERT_TRUE(rig.handler->Fire());
  EXPECT_EQ(Events(), (std::vector<std::string>{"hit Left by bullet"}));
}

// ---- damage manager and crosshair ----

TEST_F(SniperKit, ACharacterDiesOnceWhenItsHitPointsRunOut) {
  GameObject* dummy = GameObject::Create("Dummy");
  auto* dm = dummy->AddComponent<CharacterDamageManager>();
  dm->hitPoints = 20;
  GameObject* corpse = GameObject::Create("Corpse");
  corpse->SetActive(false);
  dm->deadBody = corpse;
  // Sent by name the first time, as a bullet would, and called directly afterwards. 20 - 15 leaves
  // 5, so the character is still alive.
  engine::SendMessage(*dummy, "ApplyDamage", engine::OpArg{15.0f});
  EXPECT_FALSE(dm->dead);
  EXPECT_TRUE(dummy->activeSelf());
  dm->ApplyDamage(5);  // exactly 0: dead
  EXPECT_TRUE(dm->dead);
  EXPECT_FALSE(dummy->activeSelf());
  // A hit after death changes nothing: the points stay at 0 instead of -5, and no second corpse
  // appears.
  dm->ApplyDamage(5);
  EXPECT_FLOAT_EQ(dm->hitPoints, 0.0f);
  // Copies share the template's name, so the template itself is left out of the count.
  int corpses = 0;
  for (auto& go : te->activeScene().objects())
    if (go->name() == "Corpse" && go.get() != corpse) ++corpses;
  EXPECT_EQ(corpses, 1);
}

TEST_F(SniperKit, GunsDrawTheCrosshairOnlyWhileItIsSwitchedOnAndTheScopeWhileScoped) {
  MakeRig(true);
  // Pictures drawn by the pass: the sight's plain squares, and the scope's view.
  auto drawn = [](const std::string& picture) {
    int n = 0;
    // Holds what the latest frame drew, so every change of the flags below needs a frame before
    // counting.
    for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
      if (c.kind == engine::GuiCommandKind::Texture && c.texture.find(picture) != std::string::npos)
        ++n;
    return n;
  };
  te.Frames(1);
  // Four bars and a dot, each over its dark outline.
  EXPECT_EQ(drawn("solid_white.png"), 10);
  EXPECT_EQ(drawn("scope_overlay.png"), 0);
  Gun::scopeOn = true;
  te.Frames(1);
  // The scope fills the shorter side; the rest of the screen is black.
  EXPECT_EQ(drawn("scope_overlay.png"), 1);
  // The ten squares of the crosshair are gone; these two are the black bands on either side of the
  // scope picture.
  EXPECT_EQ(drawn("solid_white.png"), 2);
  Gun::scopeOn = false;
  Gun::showCrosshair = false;
  te.Frames(1);
  EXPECT_EQ(drawn("solid_white.png"), 0);
  EXPECT_EQ(drawn("scope_overlay.png"), 0);
}

}  // namespace
