/*
 * Registers the main menu and the level selection screens with the engine's registry. Each
 * component type is paired with a reflect function that lists its fields and callable methods by
 * name, and static members are added separately. The three later mission screens share one
 * template because the listed members all come from LevelSelectionFamily. The name strings are
 * independent of the C++ identifiers, so renaming a member does not rename its entry.
 */
#include "menus/MenuScreenTypes.h"

#include "menus/MainMenu.h"
#include "menus/MissionFourSelection.h"
#include "menus/MissionOneSelection.h"
#include "menus/MissionSelection.h"
#include "menus/MissionThreeSelection.h"
#include "menus/MissionTwoSelection.h"
#include "platform/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

// Private helpers and the static flags are left out; only the scene-wired fields and the button
// handlers are listed.
void ReflectMainMenu(engine::TypeBuilder<MainMenu>& t) {
  using M = MainMenu;
  t.Field("dialogexit", &M::dialogexit)
      .Field("play", &M::play)
      .Field("feedback", &M::feedback)
      .Field("exitbt", &M::exitbt)
      .Field("buttonSound", &M::buttonSound);
  t.Op("Play", &M::Play)
      .Op("Continue", &M::Continue)
      .Op("FeedBack", &M::FeedBack)
      .Op("moreapps", &M::moreapps)
      .Op("Exit", &M::Exit)
      .Op("ButtonYes", &M::ButtonYes)
      .Op("ButtonNo", &M::ButtonNo);
}

void ReflectMissionSelection(engine::TypeBuilder<MissionSelection>& t) {
  using M = MissionSelection;
  // kCodeSet on levelOpen sets it apart from the other fields, which are registered without a
  // flag.
  t.Field("buttonSound", &M::buttonSound)
      .Field("loading", &M::loading)
      .Field("bg", &M::bg)
      .Field("scroll", &M::scroll)
      .Field("btns", &M::btns)
      .Field("missions", &M::missions)
      .Field("freebattle", &M::freebattle)
      .Field("levelsContent", &M::levelsContent)
      .Field("levelOpen", &M::levelOpen, engine::kCodeSet);
  t.Op("SelectWeather", &M::SelectWeather)
      .Op("Missions", &M::Missions)
      .Op("FreeBattle", &M::FreeBattle)
      .Op("ChangeScene", &M::ChangeScene)
      .Op("OnBtnBack", &M::OnBtnBack)
      .Op("NextScene", &M::NextScene);
}

// DeltaTime is a property, not a field: the lambda calls the method whenever the value is read,
// and the null in the setter's place leaves it without a way to be written.
void ReflectMissionOneSelection(engine::TypeBuilder<MissionOneSelection>& t) {
  using M = MissionOneSelection;
  t.Field("back", &M::back)
      .Field("loading", &M::loading)
      .Field("button_back", &M::button_back)
      .Field("levelOpen", &M::levelOpen, engine::kCodeSet)
      .Field("loadingSlider", &M::loadingSlider)
      .Field("LoadingCircleSpeed", &M::LoadingCircleSpeed)
      .Field("useTimeScale", &M::useTimeScale)
      .Field("LoadingCircle", &M::LoadingCircle)
      .Field("LoadingCircle1", &M::LoadingCircle1)
      .Field("LoadingCircle2", &M::LoadingCircle2)
      .Field("levelsContent", &M::levelsContent)
      .Field("LoadingText", &M::LoadingText)
      .Property<float>(
          "DeltaTime", [](const M& m) { return m.DeltaTime(); }, nullptr, engine::kCodeSet);
  t.Op("ChangeScene", &M::ChangeScene)
      .Op("setGlobalIndex", &M::setGlobalIndex)
      .Op("OnBtnBack", &M::OnBtnBack)
      .Op("waiting", &M::waiting);
}

// S is the concrete screen, while the member pointers name the base class, so one list fits every
// screen derived from it. A field added to just one of those screens would need its own entry
// outside this template.
template <class S>
void ReflectFamily(engine::TypeBuilder<S>& t) {
  using F = LevelSelectionFamily;
  t.Field("loading", &F::loading)
      .Field("back", &F::back)
      .Field("backBtn", &F::backBtn)
      .Field("buttonSound", &F::buttonSound)
      .Field("levelOpen", &F::levelOpen, engine::kCodeSet)
      .Field("levelsContent", &F::levelsContent);
  // The level handlers take no argument and each passes its own number on to the private
  // OnBtnLevel. NextScene is listed with them although it is no button handler: OnLoading refers
  // to it by name in Invoke.
  t.Op("OnBtnLevel1", &F::OnBtnLevel1)
      .Op("OnBtnLevel2", &F::OnBtnLevel2)
      .Op("OnBtnLevel3", &F::OnBtnLevel3)
      .Op("OnBtnLevel4", &F::OnBtnLevel4)
      .Op("OnBtnLevel5", &F::OnBtnLevel5)
      .Op("OnBtnLevel6", &F::OnBtnLevel6)
      .Op("OnBtnLevel7", &F::OnBtnLevel7)
      .Op("OnBtnLevel8", &F::OnBtnLevel8)
      .Op("OnBtnLevel9", &F::OnBtnLevel9)
      .Op("OnBtnLevel10", &F::OnBtnLevel10)
      .Op("OnBtnBack", &F::OnBtnBack)
      .Op("NextScene", &F::NextScene);
}

}  // namespace

void RegisterMenuScreenTypes(engine::Registry& r) {
  r.Component<MainMenu>("MainMenu", ReflectMainMenu);

  r.Component<MissionSelection>("MissionSelection", ReflectMissionSelection);
  // A static belongs to no instance, so it is registered on the registry itself, with the class
  // name in front to keep the two levelLoaded entries apart.
  r.StaticField("MissionSelection.levelLoaded", &MissionSelection::levelLoaded);

  r.Component<MissionOneSelection>("MissionOneSelection", ReflectMissionOneSelection);
  r.StaticField("MissionOneSelection.loadcheck", &MissionOneSelection::loadcheck);
  r.StaticField("MissionOneSelection.levelLoaded", &MissionOneSelection::levelLoaded);

  // Each line instantiates the template for its own type, so the screens remain separate
  // components with the same fields and operations.
  r.Component<MissionTwoSelection>("MissionTwoSelection", ReflectFamily<MissionTwoSelection>);
  r.Component<MissionThreeSelection>("MissionThreeSelection", ReflectFamily<MissionThreeSelection>);
  r.Component<MissionFourSelection>("MissionFourSelection", ReflectFamily<MissionFourSelection>);
}

}  // namespace ironvale
