/*
 * Describes the play controller, the dialogs and the level timer to the type registry. For each
 * component a Reflect function lists its fields and its callable operations by name, and
 * RegisterLevelTypes passes that function on together with the component's name. Static members
 * are registered separately under a "Type.member" name, either as a property computed by a
 * function or directly by address.
 */
#include "level/LevelTypes.h"

#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/TimeController.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

// Turns a singleton reference into a value the registry can hand out: the target's name as given
// by RefTargetName, or JSON null. It is a template so that GameManager1 and GameDialogs share it.
template <class T>
engine::Json InstanceName(const engine::Ref<T>& ref) {
  // Tested first, so RefTargetName is not called when no instance is set.
  if (!ref) return nullptr;
  return engine::RefTargetName(ref.get());
}

void ReflectGameManager1(engine::TypeBuilder<GameManager1>& t) {
  using G = GameManager1;
  // GamePlayed, addcall and restart carry kCodeSet; the other fields of this component do not, so
  // they count as ordinary fields.
  t.Field("PlayButton", &G::PlayButton)
      .Field("AttemptImage", &G::AttemptImage)
      .Field("CAdd", &G::CAdd)
      .Field("buttonSound", &G::buttonSound)
      .Field("GamePlayed", &G::GamePlayed, engine::kCodeSet)
      .Field("addcall", &G::addcall, engine::kCodeSet)
      .Field("obj1", &G::obj1)
      .Field("restart", &G::restart, engine::kCodeSet)
      .Field("cf2", &G::cf2)
      .Field("guide", &G::guide)
      .Field("ContinueBtn", &G::ContinueBtn);
  // Bindings and delayed calls reach these methods through the strings. The compiler checks the
  // member pointers but not the strings, so a changed string shows up only when something calls
  // the old name.
  t.Op("StratGameAfterIntro", &G::StratGameAfterIntro)
      .Op("StartGame", &G::StartGame)
      .Op("StartTheGamePlay", &G::StartTheGamePlay)
      .Op("hhide", &G::hhide)
      .Op("HideAttempts", &G::HideAttempts)
      .Op("OnFailAfter", &G::OnFailAfter)
      .Op("OnFail", &G::OnFail)
      .Op("OnSuccess", &G::OnSuccess)
      // Two operations share this name: a binding or call without an argument
      // reaches OnSuccessAfter(), one with "true"/"false" reaches
      // OnSuccessAfter(bool NoNext). The argument-free one comes first, so
      // delayed calls by name find it.
      .Op("OnSuccessAfter", static_cast<void (G::*)()>(&G::OnSuccessAfter))
      .Op("OnSuccessAfter", static_cast<void (G::*)(bool)>(&G::OnSuccessAfter))
      .Op("OnTapPause", &G::OnTapPause)
      .Op("OnTapResume", &G::OnTapResume)
      .Op("OnTapRestart", &G::OnTapRestart)
      .Op("OnTapMain", &G::OnTapMain)
      .Op("OnTapNext", &G::OnTapNext)
      .Op("OnRated", &G::OnRated)
      .Op("OnLater", &G::OnLater)
      .Op("OnSuccessRate", &G::OnSuccessRate)
      .Op("ShowAltAdds", &G::ShowAltAdds)
      .Op("ShowAltAddsAfter", &G::ShowAltAddsAfter)
      .Op("closeCAdds", &G::closeCAdds);
}

void ReflectGameDialogs(engine::TypeBuilder<GameDialogs>& t) {
  using D = GameDialogs;
  // Of the dialogs' fields only diaCalled is marked kCodeSet. The instance and the two static
  // flags are not listed here, since a TypeBuilder entry takes a member pointer;
  // RegisterLevelTypes adds them.
  t.Field("successPanel", &D::successPanel)
      .Field("failedPanel", &D::failedPanel)
      .Field("pausedPanel", &D::pausedPanel)
      .Field("GameControls", &D::GameControls)
      .Field("commercialpanel", &D::commercialpanel)
      .Field("LoadingPannel", &D::LoadingPannel)
      .Field("PauseBtn", &D::PauseBtn)
      .Field("mobileControls", &D::mobileControls)
      .Field("lvlComplete", &D::lvlComplete)
      .Field("lvlFail", &D::lvlFail)
      .Field("buttonSound", &D::buttonSound)
      .Field("RccCanvas", &D::RccCanvas)
      .Field("diaCalled", &D::diaCalled, engine::kCodeSet)
      .Field("FlightControls", &D::FlightControls);
  // Dia_Success is among the operations, and the points mode also calls it directly through
  // GameDialogs::instance, so a change to its signature touches both places.
  t.Op("ClearUI", &D::ClearUI)
      .Op("ShowUI", &D::ShowUI)
      .Op("Dia_Success", &D::Dia_Success)
      .Op("Dia_Failed", &D::Dia_Failed)
      .Op("Dia_TimesUp", &D::Dia_TimesUp)
      .Op("Dia_Paused", &D::Dia_Paused)
      .Op("Dia_Resume", &D::Dia_Resume)
      .Op("Btn_Resume", &D::Btn_Resume)
      .Op("Dia_CommercialBreak", &D::Dia_CommercialBreak)
      .Op("ShowAdd", &D::ShowAdd)
      .Op("PlayGame", &D::PlayGame)
      .Op("HideBanner", &D::HideBanner)
      .Op("delayGp", &D::delayGp)
      .Op("delaySel", &D::delaySel)
      .Op("Btn_Main", &D::Btn_Main)
      .Op("Btn_Restart", &D::Btn_Restart)
      .Op("Btn_Next", &D::Btn_Next)
      .Op("resetLevel", &D::resetLevel);
}

void ReflectTimeController(engine::TypeBuilder<TimeController>& t) {
  using T = TimeController;
  // Two names here differ by one letter: timeToCompleteLevels is an ordinary field, while
  // timeToCompleteLevel is kCodeSet. Mixing them up would still look plausible in a binding.
  t.Field("timecounterText", &T::timecounterText)
      .Field("TimeUptext", &T::TimeUptext)
      .Field("timeToCompleteLevels", &T::timeToCompleteLevels)
      .Field("timeToCompleteLevel", &T::timeToCompleteLevel, engine::kCodeSet)
      .Field("remainder", &T::remainder, engine::kCodeSet);
  t.Op("starton_failtime", &T::starton_failtime).Op("Delay", &T::Delay);
}

}  // namespace

// Unlike RegisterKillHudTypes, this has no early return for a repeated call, so each call
// registers the whole set again.
void RegisterLevelTypes(engine::Registry& r) {
  r.Component<GameManager1>("GameManager1", ReflectGameManager1);
  // The function reads the instance each time it runs, so the property follows the singleton as it
  // is set or replaced after registration.
  r.StaticProperty("GameManager1.instance", [] { return InstanceName(GameManager1::instance); });

  r.Component<GameDialogs>("GameDialogs", ReflectGameDialogs);
  r.StaticProperty("GameDialogs.instance", [] { return InstanceName(GameDialogs::instance); });
  // Registered by address, so the registry refers to the variable itself and not to a value taken
  // at this moment.
  r.StaticField("GameDialogs.rateUsFlag", &GameDialogs::rateUsFlag);
  r.StaticField("GameDialogs.isGameOver", &GameDialogs::isGameOver);

  r.Component<TimeController>("TimeController", ReflectTimeController);
  r.StaticField("TimeController.isTimeOver", &TimeController::isTimeOver);
  r.StaticField("TimeController.isGamePaused", &TimeController::isGamePaused);
  r.StaticField("TimeController.isAttackMode", &TimeController::isAttackMode);
}

}  // namespace ironvale
