#pragma once
// Runs a mission level as an ordered list of objectives. A Kill objective is done
// when as many kills have been reported as it has objects; between objectives the
// overlay fades in, the objects are swapped while the screen is covered, and it
// fades out again. The last objective asks the play controller for the success
// dialog and saves the fire button's place.
#include <string>
#include <vector>

#include "level/Objectives.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ironvale {

class ObjectiveHandler : public engine::Component {
 public:
  // The tracker of the current scene.
  static inline engine::Ref<ObjectiveHandler> instance;

  std::vector<Level> AllObjectives;   // indexed by the global level index
  engine::Ref<engine::Image> toFade;  // full-screen overlay of the fade
  int currentLevel = 0;
  bool Started = false;
  int Progress = 0;
  int Enemies = 0;                               // kills the current Kill objective still needs
  engine::Ref<engine::Text> lastcheckpointtext;  // its parent object is the banner
  bool fading = false;
  bool fadeIn = false;
  bool fadeOut = false;
  engine::Ref<engine::GameObject> fbtn;  // fire button, its place is saved at the end

  void Awake() override;
  void Start() override;
  void Update() override;

  void InitObjeiveMech();
  void EnemyKilled();
  void Progressed();
  void checklastobjective(std::string text);
  void settextontext(std::string settext);
  void settextontext() { settextontext(""); }  // no text given: an empty banner
  void on_highlightedtext();
  void off_highlightedtext();
  void setcheck();
  void level_caseScenerio();

 private:
  // The objective list of currentLevel; nullptr (after one error line) when the
  // scene has none for it or it is empty.
  Level* LevelList();
  // The objective kills are counted against; after the last one is done that
  // stays the last objective.
  const Objective& CurrentObjective(const Level& level) const;
  void BeginFade();
  void Swap();
  void LevelCompleted();
};

}  // namespace ironvale
