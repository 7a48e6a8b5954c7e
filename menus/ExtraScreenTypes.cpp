/*
 * Describes the remaining menu screens to the engine's registry, so that their fields and
 * operations can be found by name. RegisterExtraScreenTypes is the entry point; it pairs a class
 * and its registered name with one of the Reflect functions above it. Those functions work only on
 * the builder they are given and share no state. A new screen here needs its include, a Reflect
 * function if it exposes members, and a line in RegisterExtraScreenTypes.
 */
#include "menus/ExtraScreenTypes.h"

#include "menus/HorseSelection.h"
#include "menus/LevelSelector.h"
#include "menus/MiniGameIndex.h"
#include "menus/MoreGames.h"
#include "menus/PopUp.h"
#include "menus/RateUS.h"
#include "menus/SliderMenu.h"
#include "menus/changeValueScroll.h"
#include "menus/spinloader.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

void ReflectRateUS(engine::TypeBuilder<RateUS>& t) {
  // The only field, and code-set: the button reference is marked as supplied by code, not as a
  // scene setting.
  t.Field("RateUSButton", &RateUS::RateUSButton, engine::kCodeSet);
}

void ReflectMoreGames(engine::TypeBuilder<MoreGames>& t) {
  t.Field("MoreAppsButton", &MoreGames::MoreAppsButton, engine::kCodeSet);
}

void ReflectPopUp(engine::TypeBuilder<PopUp>& t) {
  t.Field("pop_up_panel", &PopUp::pop_up_panel)
      .Field("text_to_show", &PopUp::text_to_show)
      .Field("pop_up_text", &PopUp::pop_up_text);
}

// Exposes an operation and no field, so there is nothing to configure by name.
void ReflectMiniGameIndex(engine::TypeBuilder<MiniGameIndex>& t) {
  t.Op("LoadScene", &MiniGameIndex::LoadScene);
}

void ReflectLevelSelector(engine::TypeBuilder<LevelSelector>& t) {
  t.Op("Select", &LevelSelector::Select);
}

void ReflectHorseSelection(engine::TypeBuilder<HorseSelection>& t) {
  using H = HorseSelection;
  // _currentID and levelOpen carry kCodeSet because they are marked as run-time state; the sounds,
  // buttons and object list around them are ordinary settings.
  t.Field("buttonSound", &H::buttonSound)
      .Field("GOList", &H::GOList)
      .Field("_currentID", &H::_currentID, engine::kCodeSet)
      .Field("nextbtn", &H::nextbtn)
      .Field("levelOpen", &H::levelOpen, engine::kCodeSet)
      .Field("Selectbtn", &H::Selectbtn)
      .Field("textselect", &H::textselect)
      .Field("GOLocationSpot", &H::GOLocationSpot);
  // Goes on with the same builder, so these operations join the fields above in one description.
  t.Op("ShowID", &H::ShowID)
      .Op("ShowNext", &H::ShowNext)
      .Op("ShowPrevious", &H::ShowPrevious)
      .Op("ButtonBack", &H::ButtonBack)
      .Op("ButtonNexLevel", &H::ButtonNexLevel);
}

void ReflectSliderMenu(engine::TypeBuilder<SliderMenu>& t) {
  using S = SliderMenu;
  // The unmarked fields are settings. Element_Margin is code-set although Element_Width,
  // Element_Height and Element_Scale beside it are not, so keep the flag when reordering this
  // list.
  t.Field("buttonSound", &S::buttonSound)
      .Field("Enable_Show_ScrollBar", &S::Enable_Show_ScrollBar)
      .Field("HorizontalScrollBar", &S::HorizontalScrollBar)
      .Field("k", &S::k, engine::kCodeSet)
      .Field("ButtonClicked", &S::ButtonClicked, engine::kCodeSet)
      .Field("LevelThumbnails", &S::LevelThumbnails)
      .Field("Element_Width", &S::Element_Width)
      .Field("Element_Height", &S::Element_Height)
      .Field("Element_Margin", &S::Element_Margin, engine::kCodeSet)
      .Field("Element_Scale", &S::Element_Scale)
      .Field("Transition_In", &S::Transition_In)
      .Field("Transition_Out", &S::Transition_Out)
      .Field("DesktopPlatform", &S::DesktopPlatform)
      .Field("n", &S::n, engine::kCodeSet)
      .Field("ScrollSteps", &S::ScrollSteps, engine::kCodeSet)
      .Field("ViewCanvas", &S::ViewCanvas)
      .Field("SlidesInView", &S::SlidesInView)
      .Field("ButtonSprite", &S::ButtonSprite)
      .Field("BackgroundSprite", &S::BackgroundSprite)
      .Field("ScrollContent", &S::ScrollContent)
      .Field("SlideNamePrefix", &S::SlideNamePrefix)
      .Field("PreviousSlideColor", &S::PreviousSlideColor)
      .Field("ActiveSlideColor", &S::ActiveSlideColor)
      .Field("NextSlideColor", &S::NextSlideColor)
      .Field("ShowButtons", &S::ShowButtons);
  t.Op("NextButton", &S::NextButton)
      .Op("PreviousButton", &S::PreviousButton)
      .Op("ContentDrag", &S::ContentDrag);
}

void Reflectspinloader(engine::TypeBuilder<spinloader>& t) {
  t.Op("loadspin", &spinloader::loadspin);
}

}  // namespace

// The template argument and the Reflect function must name the same class, which the compiler
// checks through the builder type. It cannot check the quoted name, so a typing error there still
// builds.
void RegisterExtraScreenTypes(engine::Registry& r) {
  r.Component<RateUS>("RateUS", &ReflectRateUS);
  r.Component<MoreGames>("MoreGames", &ReflectMoreGames);
  r.Component<PopUp>("PopUp", &ReflectPopUp);
  r.Component<MiniGameIndex>("MiniGameIndex", &ReflectMiniGameIndex);
  r.Component<LevelSelector>("LevelSelector", &ReflectLevelSelector);
  r.Component<SliderMenu>("SliderMenu", &ReflectSliderMenu);
  r.Component<HorseSelection>("HorseSelection", &ReflectHorseSelection);
  r.Component<spinloader>("spinloader", &Reflectspinloader);
  // No Reflect function is passed: the component is registered by name alone, and this file
  // exposes none of its members.
  r.Component<changeValueScroll>("changeValueScroll");
}

}  // namespace ironvale
