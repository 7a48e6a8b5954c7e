#pragma once
// A snapping carousel over a horizontal scroll view of thumbnails. The scrollbar's
// value (0-1) picks the thumbnail: thumbnail m owns the values within half a step
// of m * ScrollSteps. Every frame, once no finger is on the screen, the value
// glides to the middle of its thumbnail; the thumbnail it points at grows to
// Element_Scale and is drawn in front, the others shrink back to 1. Next and
// Previous set a target one step away (k) that the value glides to. The glides
// move a fixed tenth of the way per frame, so their speed follows the frame rate.
//
// Scene wiring: HorizontalScrollBar (the Scrollbar that is also the scroll view's
// horizontalScrollbar, so moving it moves the content), LevelThumbnails (at least
// two, in order, each with a RectTransform), Element_Width / Element_Height /
// Element_Scale / Transition_In / Transition_Out, buttonSound with an AudioSource
// on this object. Bind the Next / Previous buttons to SliderMenu.NextButton /
// PreviousButton, and the player's drag of the list to SliderMenu.ContentDrag. Do
// not bind ContentDrag to a value-change event: the carousel's own glide changes
// the value every frame and would cancel itself. Set DesktopPlatform on builds
// where a mouse, not a finger, drags the list (no touch ever lifts).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Scrollbar;
}  // namespace engine

namespace ironvale {

class SliderMenu : public engine::Component {
 public:
  engine::AudioClip buttonSound;
  bool Enable_Show_ScrollBar = false;
  engine::Ref<engine::Scrollbar> HorizontalScrollBar;
  float k = 0.0f;              // set by code: target value of the button steps and drags
  bool ButtonClicked = false;  // set by code: the value is gliding to k
  std::vector<engine::Ref<engine::GameObject>> LevelThumbnails;
  float Element_Width = 100.0f;
  float Element_Height = 100.0f;
  float Element_Margin = 0.0f;  // set by code (36 at start); nothing else uses it
  float Element_Scale = 1.0f;
  float Transition_In = 0.1f;
  float Transition_Out = 0.1f;
  bool DesktopPlatform = false;
  float n = 0.0f;            // set by code: thumbnails - 1
  float ScrollSteps = 0.0f;  // set by code: value between neighbouring thumbnails

  // Layout settings the scene may keep; the carousel itself does not use them.
  engine::Ref<engine::Canvas> ViewCanvas;
  int SlidesInView = 0;
  engine::Sprite ButtonSprite;
  engine::Sprite BackgroundSprite;
  engine::Ref<engine::RectTransform> ScrollContent;
  std::string SlideNamePrefix = "Button 0";
  // Alpha 255 draws as opaque.
  engine::Color PreviousSlideColor{1.0f, 1.0f, 1.0f, 255.0f};
  engine::Color ActiveSlideColor{1.0f, 1.0f, 1.0f, 255.0f};
  engine::Color NextSlideColor{1.0f, 1.0f, 1.0f, 255.0f};
  bool ShowButtons = false;

  void Start() override;
  void Update() override;

  void NextButton();
  void PreviousButton();
  // The player dragged the list: the drag takes over from the buttons.
  void ContentDrag();

  // True when `value` lies in thumbnail m's band: (s(m - 0.5), clamp01(s(m + 0.5))].
  // A single thumbnail owns every value.
  bool Owns(int m, float value) const;

 private:
  // Once on this object's own audio source; an object without one stays silent.
  void ClickSound();
  bool reportedNoScrollbar_ = false;
};

}  // namespace ironvale
