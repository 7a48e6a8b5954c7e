#include "platform/ui/UiTypes.h"

#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

namespace {

void ReflectBinding(TypeBuilder<UiBinding>& t) {
  t.Field("target", &UiBinding::target)
      .Field("component", &UiBinding::component)
      .Field("operation", &UiBinding::operation)
      .Field("argument", &UiBinding::argument);
}

void ReflectRectTransform(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Property<Vector2>(
          "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
          [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); })
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void ReflectCanvas(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void ReflectCanvasGroup(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void ReflectGraphic(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void ReflectImage(TypeBuilder<Image>& t) { t.Field("sprite", &Image::sprite); }

void ReflectText(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
}

void ReflectSelectable(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable);
}

void ReflectButton(TypeBuilder<Button>& t) {
  // Through accessors so a copied button gets the scene bindings, not the code
  // listeners of the original.
  t.Property<std::vector<UiBinding>>(
       "onClick", [](const Button& b) { return b.onClick.bindings; },
       [](Button& b, const std::vector<UiBinding>& v) { b.onClick.bindings = v; })
      .Op("Press", &Button::Press);
}

}  // namespace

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

void RegisterUiTypes(Registry& r) {
  RegisterTextAnchor(r);
  r.Record<UiBinding>("UiBinding", &ReflectBinding);
  r.Component<RectTransform>("RectTransform", &ReflectRectTransform);
  r.Component<Canvas>("Canvas", &ReflectCanvas);
  r.Component<CanvasGroup>("CanvasGroup", &ReflectCanvasGroup);
  r.Component<Graphic>("Graphic", &ReflectGraphic);
  r.Component<Image, Graphic>("Image", &ReflectImage);
  r.Component<Text, Graphic>("Text", &ReflectText);
  r.Component<Selectable>("Selectable", &ReflectSelectable);
  r.Component<Button, Selectable>("Button", &ReflectButton);
}

}  // namespace engine
