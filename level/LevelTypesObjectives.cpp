/*
 * Describes the mission objectives, the points mode, the level set-up and the level intro to the
 * type registry. RegisterObjectiveTypes goes from the inside out: the enum, then the records that
 * nest as associated object, objective and level, then the components that use them. Singletons
 * are exposed as read functions, and one static flag of the sniper kit is registered by address.
 */
#include "level/LevelTypesObjectives.h"

#include "combat/AS_BulletHiter.h"
#include "level/LevelIntro.h"
#include "level/LevelManger.h"
#include "level/MyGameManage.h"
#include "level/ObjectiveHandler.h"
#include "level/Objectives.h"
#include "level/safezone.h"
#include "platform/Registry.h"
#include "platform/media/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

using engine::kCodeSet;

// A singleton reads as its object's name, or null when there is none.
template <class T>
void RegisterInstance(engine::Registry& r, const std::string& qualified, engine::Ref<T>* ref) {
  // The lambda captures the pointer and not the Ref behind it, so each read sees the current
  // singleton even though registration may run before any Awake. The pointer must therefore stay
  // valid as long as the registry, which the static members passed below do.
  r.StaticProperty(qualified, [ref] {
    return ref->get() ? engine::Json(ref->get()->name()) : engine::Json(nullptr);
  });
}

// DisableOnNext decides whether the tracker switches AObject off once the objective holding it has
// been passed.
void ReflectAssociatedObject(engine::TypeBuilder<AssociatedObject>& t) {
  t.Field("DisableOnNext", &AssociatedObject::DisableOnNext)
      .Field("AObject", &AssociatedObject::AObject);
}

// For a Kill objective the length of AsociatedObjects is also the number of kills needed, so
// adding an entry changes the goal.
void ReflectObjective(engine::TypeBuilder<Objective>& t) {
  t.Field("type", &Objective::type).Field("AsociatedObjects", &Objective::AsociatedObjects);
}

// All is played in list order: the tracker's Progress is an index into it.
void ReflectLevel(engine::TypeBuilder<Level>& t) { t.Field("All", &Level::All); }

void ReflectObjectiveHandler(engine::TypeBuilder<ObjectiveHandler>& t) {
  using O = ObjectiveHandler;
  // The fields marked kCodeSet are the tracker's running state, namely the level, the progress,
  // the kill count and the fade flags. The unmarked ones are the objective lists and the objects
  // the tracker works on.
  t.Field("AllObjectives", &O::AllObjectives)
      .Field("toFade", &O::toFade)
      .Field("currentLevel", &O::currentLevel, kCodeSet)
      .Field("Started", &O::Started, kCodeSet)
      .Field("Progress", &O::Progress, kCodeSet)
      .Field("Enemies", &O::Enemies, kCodeSet)
      .Field("lastcheckpointtext", &O::lastcheckpointtext)
      .Field("fading", &O::fading, kCodeSet)
      .Field("fadeIn", &O::fadeIn, kCodeSet)
      .Field("fadeOut", &O::fadeOut, kCodeSet)
      .Field("fbtn", &O::fbtn)
      .Op("InitObjeiveMech", &O::InitObjeiveMech)
      .Op("EnemyKilled", &O::EnemyKilled)
      .Op("Progressed", &O::Progressed)
      .Op("checklastobjective", &O::checklastobjective)
      // With no text (a binding or call without an argument): an empty banner.
      .Op("settextontext", static_cast<void (O::*)(std::string)>(&O::settextontext))
      .Op("settextontext", static_cast<void (O::*)()>(&O::settextontext))
      .Op("on_highlightedtext", &O::on_highlightedtext)
      .Op("off_highlightedtext", &O::off_highlightedtext)
      .Op("setcheck", &O::setcheck)
      .Op("level_caseScenerio", &O::level_caseScenerio);
}

void ReflectMyGameManage(engine::TypeBuilder<MyGameManage>& t) {
  using M = MyGameManage;
  // AfterGameOver is started with Invoke under exactly this string, so the entry and the call in
  // MyGameManage::Update must be renamed together.
  t.Field("isGameOver", &M::isGameOver, kCodeSet)
      .Field("player", &M::player)
      .Field("locations", &M::locations)
      .Field("points", &M::points, kCodeSet)
      .Field("ScoreText", &M::ScoreText)
      .Op("UpdatePoints", &M::UpdatePoints)
      .Op("AfterGameOver", &M::AfterGameOver);
}

void ReflectLevelManger(engine::TypeBuilder<LevelManger>& t) {
  using L = LevelManger;
  // Environments and ActiveLevels are indexed differently: one entry serves five levels in the
  // first, while the second has one per level.
  t.Field("skybox", &L::skybox)
      .Field("ActiveLevels", &L::ActiveLevels)
      .Field("textStatment", &L::textStatment)
      .Field("clip", &L::clip)
      .Field("Environments", &L::Environments)
      .Field("totalenemies", &L::totalenemies, kCodeSet)
      .Field("totalcheck", &L::totalcheck, kCodeSet)
      .Op("StartGame", &L::StartGame)
      .Op("Active_Levels", &L::Active_Levels)
      .Op("playSound", &L::playSound);
}

void ReflectLevelIntro(engine::TypeBuilder<LevelIntro>& t) {
  // EndIt is the delayed call that ends the intro; LevelIntro::OnEnable names it by this string.
  t.Field("Cam", &LevelIntro::Cam)
      .Field("ToEnable", &LevelIntro::ToEnable)
      .Field("CamDummie", &LevelIntro::CamDummie)
      .Field("DontRotate", &LevelIntro::DontRotate)
      .Field("delay", &LevelIntro::delay)
      .Op("EndIt", &LevelIntro::EndIt);
}

}  // namespace

void RegisterObjectiveTypes(engine::Registry& r) {
  // Each value is paired with its text explicitly, so the order of this list does not matter, but
  // a new objective type needs its own pair.
  r.Enum<ObjectiveTypes>("ObjectiveTypes", {{"Secure", ObjectiveTypes::Secure},
                                            {"Kill", ObjectiveTypes::Kill},
                                            {"Rescue", ObjectiveTypes::Rescue}});
  // The records come before ObjectiveHandler, whose AllObjectives field is made of them.
  r.Record<AssociatedObject>("AssociatedObject", &ReflectAssociatedObject);
  r.Record<Objective>("Objective", &ReflectObjective);
  r.Record<Level>("Level", &ReflectLevel);

  r.Component<ObjectiveHandler>("ObjectiveHandler", &ReflectObjectiveHandler);
  RegisterInstance(r, "ObjectiveHandler.instance", &ObjectiveHandler::instance);
  r.Component<MyGameManage>("MyGameManage", &ReflectMyGameManage);
  RegisterInstance(r, "MyGameManage.ins", &MyGameManage::ins);
  r.Component<LevelManger>("LevelManger", &ReflectLevelManger);
  RegisterInstance(r, "LevelManger.Inatance", &LevelManger::Inatance);
  r.Component<LevelIntro>("LevelIntro", &ReflectLevelIntro);
  // Registered without a Reflect function, so no fields or operations are listed for it.
  r.Component<safezone>("safezone");

  // The tracker re-arms this latch; the receiver itself comes with the combat work.
  r.StaticField("AS_BulletHiter.chek", &AS_BulletHiter::chek);
}

}  // namespace ironvale
