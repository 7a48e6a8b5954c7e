/*
 * Describes the UI components, their enumerations and the UiBinding record to the Registry, under
 * the string names by which members, values and operations are looked up. Each Reflect function
 * fills a TypeBuilder with one type's own members: Field points straight at a data member,
 * Property goes through a getter and a setter, and Op names a method that can be called.
 * RegisterUiTypes then ties those functions to type names and base types. Nothing is kept here:
 * all results go into the builder or Registry passed in.
 */
#include "platform/ui/UiTypes.h"

#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

namespace {

// An empty argument has a meaning of its own: InvokeValueBinding takes it as "none given" and may
// put the control's float value in its place.
void ReflectBinding(TypeBuilder<UiBinding>& t) {
  t.Field("target", &UiBinding::target)
      .Field("component", &UiBinding::component)
      .Field("operation", &UiBinding::operation)
      .Field("argument", &UiBinding::argument);
}

// The position is written through SetAnchoredPosition, the same way code sets it; the other four
// are plain members written directly.
void ReflectRectTransform(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Property<Vector2>(
          "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
          [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); })
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

// The value names of screenMatchMode come from RegisterScreenMatchMode, so a mode added to the
// enumeration needs a pair there too.
void ReflectCanvas(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void ReflectCanvasGroup(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Image and Text are registered with Graphic as their base, so these two members are listed here
// once and not again in ReflectImage or ReflectText.
void ReflectGraphic(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// The member `type` goes by the name "imageType". Lookups use the string, so the C++ member can be
// renamed freely, but changing the string breaks whatever names it.
void ReflectImage(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("border", &Image::border)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
      .Field("fillCenter", &Image::fillCenter);
}

// Outline is registered on top of Shadow without a function of its own, so a member meant for both
// belongs here.
void ReflectShadow(TypeBuilder<Shadow>& t) {
  t.Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void ReflectText(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("supportRichText", &Text::supportRichText);
}

void ReflectContentSizeFitter(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Button, Slider and Scrollbar have Selectable as their registered base and leave this member to
// it; ScrollView does not, so it has no such entry.
void ReflectSelectable(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable);
}

void ReflectButton(TypeBuilder<Button>& t) {
  // Through accessors so a copied button gets the scene bindings, not the code
  // listeners of the original.
  t.Property<std::vector<UiBinding>>(
       "onClick", [](const Button& b) { return b.onClick.bindings; },
       [](Button& b, const std::vector<UiBinding>& v) { b.onClick.bindings = v; })
      .Field("pressedColor", &Button::pressedColor)
      .Field("pressedScale", &Button::pressedScale)
      .Field("pressedSprite", &Button::pressedSprite)
      .Op("Press", &Button::Press);
}

// Like a button's onClick: through accessors, so a copy gets the scene bindings only.
void ReflectEventTrigger(TypeBuilder<EventTrigger>& t) {
  // One pair of accessors serves all six events through the pointer to member: for "onDrag", ev is
  // &EventTrigger::onDrag and the getter returns e.onDrag.bindings. The accessors capture ev by
  // copy because they are handed to the builder and may run after this helper has returned, when a
  // reference to its parameter would dangle. The helper itself can hold t by reference, as it is
  // called only inside this function.
  auto event = [&t](const char* name, UiEvent EventTrigger::*ev) {
    t.Property<std::vector<UiBinding>>(
        name, [ev](const EventTrigger& e) { return (e.*ev).bindings; },
        [ev](EventTrigger& e, const std::vector<UiBinding>& v) { (e.*ev).bindings = v; });
  };
  event("onPointerDown", &EventTrigger::onPointerDown);
  event("onPointerUp", &EventTrigger::onPointerUp);
  event("onPointerClick", &EventTrigger::onPointerClick);
  event("onBeginDrag", &EventTrigger::onBeginDrag);
  event("onDrag", &EventTrigger::onDrag);
  event("onEndDrag", &EventTrigger::onEndDrag);
}

// The value can be changed by two routes that are not interchangeable: the property writes through
// SetSerializedValue, while the operation runs SetValue. Reading onValueChanged gives the bindings
// alone and writing it replaces them as a whole; listeners added by code sit in a separate list of
// the event and are neither copied nor dropped.
void ReflectSlider(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property<float>(
          "value", [](const Slider& s) { return s.value(); },
          [](Slider& s, const float& v) { s.SetSerializedValue(v); })
      .Property<std::vector<UiBinding>>(
          "onValueChanged", [](const Slider& s) { return s.onValueChanged.bindings; },
          [](Slider& s, const std::vector<UiBinding>& v) { s.onValueChanged.bindings = v; })
      .Op("SetValue", &Slider::SetValue);
}

// As with the slider, property and operation differ: "value" is written through
// SetValueWithoutNotify, the operation calls SetValue. Size and step count also go through their
// setters, so a write by name never bypasses the code in them.
void ReflectScrollbar(TypeBuilder<Scrollbar>& t) {
  t.Field("handleRect", &Scrollbar::handleRect)
      .Field("direction", &Scrollbar::direction)
      .Property<float>(
          "value", [](const Scrollbar& s) { return s.value(); },
          [](Scrollbar& s, const float& v) { s.SetValueWithoutNotify(v); })
      .Property<float>(
          "size", [](const Scrollbar& s) { return s.size(); },
          [](Scrollbar& s, const float& v) { s.SetSize(v); })
      .Property<int>(
          "numberOfSteps", [](const Scrollbar& s) { return s.numberOfSteps(); },
          [](Scrollbar& s, const int& v) { s.SetNumberOfSteps(v); })
      .Property<std::vector<UiBinding>>(
          "onValueChanged", [](const Scrollbar& s) { return s.onValueChanged.bindings; },
          [](Scrollbar& s, const std::vector<UiBinding>& v) { s.onValueChanged.bindings = v; })
      .Op("SetValue", &Scrollbar::SetValue);
}

// The normalized positions are listed as operations only, so they can be called by name but are
// not entries that can be read back. Where such an operation takes a float, a float event's
// binding without an argument hands it the control's new value.
void ReflectScrollView(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollView::verticalScrollbar)
      .Property<std::vector<UiBinding>>(
          "onValueChanged", [](const ScrollView& s) { return s.onValueChanged.bindings; },
          [](ScrollView& s, const std::vector<UiBinding>& v) { s.onValueChanged.bindings = v; })
      .Op("StopMovement", &ScrollView::StopMovement)
      .Op("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
      .Op("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
}

}  // namespace

// Local to this file, unlike RegisterTextAnchor, which the header offers to other code.
static void RegisterScreenMatchMode(Registry& r) {
  r.Enum<ScreenMatchMode>("ScreenMatchMode",
                          {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                           {"Expand", ScreenMatchMode::Expand},
                           {"Shrink", ScreenMatchMode::Shrink}});
}

// RegisterUiTypes calls this itself, so a Registry that gets the full set needs no separate call.
void RegisterTextAnchor(Registry& r) {
  r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                    {"UpperCenter", TextAnchor::UpperCenter},
                                    {"UpperRight", TextAnchor::UpperRight},
                                    {"MiddleLeft", TextAnchor::MiddleLeft},
                                    {"MiddleCenter", TextAnchor::MiddleCenter},
                                    {"MiddleRight", TextAnchor::MiddleRight},
                                    {"LowerLeft", TextAnchor::LowerLeft},
                                    {"LowerCenter", TextAnchor::LowerCenter},
                                    {"LowerRight", TextAnchor::LowerRight}});
}

// Names are registered before the types that use them: UiBinding ahead of the controls with
// events, each enumeration ahead of the component holding it, and each base ahead of its derived
// types, such as Selectable before Button. Keep to this order when adding a type.
void RegisterUiTypes(Registry& r) {
  RegisterTextAnchor(r);
  RegisterScreenMatchMode(r);
  r.Record<UiBinding>("UiBinding", &ReflectBinding);
  r.Component<RectTransform>("RectTransform", &ReflectRectTransform);
  r.Component<Canvas>("Canvas", &ReflectCanvas);
  r.Component<CanvasGroup>("CanvasGroup", &ReflectCanvasGroup);
  r.Component<Graphic>("Graphic", &ReflectGraphic);
  r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}});
  r.Component<Image, Graphic>("Image", &ReflectImage);
  r.Component<Shadow>("Shadow", &ReflectShadow);
  r.Component<Outline, Shadow>("Outline");
  r.Component<Text, Graphic>("Text", &ReflectText);
  r.Component<Selectable>("Selectable", &ReflectSelectable);
  r.Component<Button, Selectable>("Button", &ReflectButton);
  r.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                              {"RightToLeft", SliderDirection::RightToLeft},
                                              {"BottomToTop", SliderDirection::BottomToTop},
                                              {"TopToBottom", SliderDirection::TopToBottom}});
  // Holds the same four names as SliderDirection but is a distinct C++ type, so it needs its own
  // list, and a direction added to one does not appear in the other.
  r.Enum<ScrollbarDirection>("ScrollbarDirection",
                             {{"LeftToRight", ScrollbarDirection::LeftToRight},
                              {"RightToLeft", ScrollbarDirection::RightToLeft},
                              {"BottomToTop", ScrollbarDirection::BottomToTop},
                              {"TopToBottom", ScrollbarDirection::TopToBottom}});
  r.Enum<MovementType>("MovementType", {{"Unrestricted", MovementType::Unrestricted},
                                        {"Elastic", MovementType::Elastic},
                                        {"Clamped", MovementType::Clamped}});
  r.Component<Slider, Selectable>("Slider", &ReflectSlider);
  r.Component<Scrollbar, Selectable>("Scrollbar", &ReflectScrollbar);
  r.Component<ScrollView>("ScrollView", &ReflectScrollView);
  r.Component<EventTrigger>("EventTrigger", &ReflectEventTrigger);
  // Adds no members to its base ScrollView; anything both names should offer goes into
  // ReflectScrollView.
  r.Component<ScrollRect, ScrollView>("ScrollRect");
  // Registered by name alone, with no members listed to read or set.
  r.Component<RectMask2D>("RectMask2D");
  r.Enum<FitMode>("FitMode", {{"Unconstrained", FitMode::Unconstrained},
                              {"PreferredSize", FitMode::PreferredSize}});
  r.Component<ContentSizeFitter>("ContentSizeFitter", &ReflectContentSizeFitter);
}

}  // namespace engine
