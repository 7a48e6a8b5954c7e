#pragma once
// The character carousel: one entry of GOList is shown at a time, the arrow
// buttons (or the arrow keys) step through the list with a wrap at both ends, the
// shown index is stored as "SelectedHorse", and Back / Continue load the previous
// / next scene of the build order. Entries up to the unlocked count
// ("Playerselect1", clamped to 0-3 when the carousel starts) show the Continue
// button.
//
// Scene wiring: GOList (the entries, in order), nextbtn (the Continue button's
// object), textselect (a Text), buttonSound, and an AudioSource on this object for
// the click. Bind the arrow buttons to HorseSelection.ShowPrevious / ShowNext and
// the back / continue buttons to ButtonBack / ButtonNexLevel. The scene before it
// in the build order is where Back goes, the one after it where Continue goes.
// Selectbtn and GOLocationSpot may be set; the carousel does not use them.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace ironvale {

class HorseSelection : public engine::Component {
 public:
  engine::AudioClip buttonSound;
  std::vector<engine::Ref<engine::GameObject>> GOList;
  int _currentID = 0;  // set by code: the entry shown
  engine::Ref<engine::GameObject> nextbtn;
  int levelOpen = 0;  // set by code: highest unlocked entry, read at start
  engine::Ref<engine::GameObject> Selectbtn;
  engine::Ref<engine::Text> textselect;
  engine::Ref<engine::Transform> GOLocationSpot;

  void Start() override;
  void Update() override;

  // Shows entry ID, wrapped into the list, and stores it as "SelectedHorse".
  void ShowID(int ID);
  void ShowNext();
  void ShowPrevious();
  void ButtonBack();
  void ButtonNexLevel();

 private:
  // Once on this object's own audio source; an object without one stays silent.
  void ClickSound();
  // Loads the scene `step` places away in the build order, asynchronously.
  void LoadNeighbour(int step);
};

}  // namespace ironvale
