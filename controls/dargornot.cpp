#include "controls/dargornot.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/packages/VirtualInput.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

void dargornot::Start() {
  inst = engine::Ref<dargornot>(this);
  SetSticky(false);
  engine::PlayerPrefs::SetFloat("pos", transform()->localPosition().x);
  m_RectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void dargornot::dragfun() {
  dragablebtn->SetActive(false);
  fixedbtn->SetActive(true);
  SetSticky(true);
}

void dargornot::fixedfun() {
  dragablebtn->SetActive(true);
  fixedbtn->SetActive(false);
  SetSticky(false);
}

void dargornot::newpos() {
  float x = engine::PlayerPrefs::GetFloat("xx");
  float y = engine::PlayerPrefs::GetFloat("yy");
  // A saved coordinate that is not a finite number cannot be a place on the screen: it
  // counts as never saved (0), so the stick does not vanish for good.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine::Debug::LogError(gameObject()->name() +
                            ": dargornot: the saved stick position is not finite; using 0 for it");
    if (!std::isfinite(x)) x = 0.0f;
    if (!std::isfinite(y)) y = 0.0f;
  }
  // A missing UI rectangle throws a missing-reference error: one line, frame goes on.
  m_RectTransform->transform()->SetLocalPosition(engine::Vector3(x, y, 0));
  engine::Debug::Log("ani k chal raha hn ");
}

void dargornot::SetSticky(bool on) {
  if (auto* stick = GetComponent<engine::TouchStick>())
    stick->sticky = on;
  else
    engine::Debug::LogError(gameObject()->name() +
                            ": dargornot found no touch stick on its object");
}

}  // namespace ironvale
