/*
 * Moves a scrollbar value between evenly spaced stops, one for each thumbnail, and scales the
 * thumbnails to match. Start works out the step between stops, which Owns, Update and the buttons
 * all rely on. The buttons and drags set just k and ButtonClicked; Update does the moving, frame
 * by frame.
 */
#include "menus/SliderMenu.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace ironvale {

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

namespace {
// Share of the remaining distance each glide covers per frame.
constexpr float kGlide = 0.1f;
}  // namespace

void SliderMenu::ClickSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

// With five thumbnails the step is 0.25 and thumbnail 1 owns values above 0.125 up to 0.375. The
// lower edge is open and the upper one closed, so neighbours never share a value; the first band
// starts below 0 and so includes 0.
bool SliderMenu::Owns(int m, float value) const {
  if (LevelThumbnails.size() < 2) return m == 0;
  const float s = ScrollSteps;
  return value > s * (m - 0.5f) && value <= Clamp01(s * (m + 0.5f));
}

void SliderMenu::Start() {
  Element_Margin = 36.0f;
  for (size_t i = 0; i < LevelThumbnails.size(); ++i) {
    engine::GameObject* thumb = LevelThumbnails[i].get();
    engine::RectTransform* rt = thumb ? thumb->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
      engine::Debug::LogError(name() + ": SliderMenu: thumbnail " + std::to_string(i) +
                              (thumb ? " has no RectTransform to size" : " is not set"));
      // A bad entry keeps its place in the list, so the stops of the others do not shift.
      continue;
    }
    rt->sizeDelta = {Element_Width, Element_Height};
  }
  const int count = static_cast<int>(LevelThumbnails.size());
  n = static_cast<float>(count - 1);
  // One thumbnail (or none) has no step to take: 1 / 0 would make every value
  // unowned and the steps infinite.
  ScrollSteps = count >= 2 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
  if (count == 0) engine::Debug::LogError(name() + ": SliderMenu has no LevelThumbnails to show");
}

void SliderMenu::Update() {
  engine::Scrollbar* bar = HorizontalScrollBar.get();
  if (!bar) {
    // Said once; the buttons still keep the target.
    if (!reportedNoScrollbar_)
      engine::Debug::LogError(name() + ": SliderMenu: HorizontalScrollBar is " +
                              (HorizontalScrollBar.assigned() ? "gone" : "not set"));
    reportedNoScrollbar_ = true;
    return;
  }
  const int count = static_cast<int>(LevelThumbnails.size());
  const float s = ScrollSteps;

  bar->gameObject()->SetActive(Enable_Show_ScrollBar);

  // Snap after release (a mouse never lifts a finger, hence the desktop switch).
  if (!DesktopPlatform && engine::Input::touchCount() == 0)
    for (int m = 0; m < count; ++m) {
      // Read afresh for each m. A glide towards the middle stays inside its own band, so no second
      // thumbnail pulls in the same frame.
      const float v = bar->value();
      if (Owns(m, v)) bar->SetValue(Lerp(v, s * m, kGlide));
    }

  for (int m = 0; m < count; ++m)
    if (Owns(m, k)) k = Lerp(k, s * m, kGlide);

  // Taken once after the snap, so the whole pass scales for one chosen thumbnail.
  const float v = bar->value();
  for (int i = 0; i < count; ++i) {
    if (!Owns(i, v)) continue;
    for (int j = 0; j < count; ++j) {
      engine::GameObject* thumb = LevelThumbnails[j].get();
      if (!thumb) continue;
      engine::Transform* t = thumb->transform();
      const engine::Vector3 now = t->localScale();
      const float target = j == i ? Element_Scale : 1.0f;
      const float blend = j == i ? Transition_In : Transition_Out;
      // With a blend of 0.1 and a target of 1.2, a scale of 1 becomes 1.02 in the first frame.
      t->SetLocalScale({Lerp(now.x, target, blend), Lerp(now.y, target, blend), 0.0f});
      if (j == i) t->SetAsLastSibling();  // drawn in front
    }
  }

  // Where the snap also runs, it pulls back first, yet a one-step move still gets through: the two
  // pulls balance at 0.1 / 0.19, about 0.53 of the step, just past the half where the next
  // thumbnail takes over. Changing one of the two rates can stall the buttons.
  if (ButtonClicked) bar->SetValue(Lerp(bar->value(), k, kGlide));
}

void SliderMenu::NextButton() {
  ClickSound();
  // Steps from the target and not from the bar, so quick presses add up; the clamp stops at the
  // last thumbnail.
  k = Clamp01(k + ScrollSteps);
  ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
  ClickSound();
  k = Clamp01(k - ScrollSteps);
  ButtonClicked = true;
}

void SliderMenu::ContentDrag() {
  ButtonClicked = false;
  // The next button press then steps from where the drag left the list.
  k = Clamp01(HorizontalScrollBar->value());
}

}  // namespace ironvale
