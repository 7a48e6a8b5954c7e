#include "dressing/Example.h"

#include "platform/Engine.h"
#include "platform/gui/GUI.h"

namespace ironvale {

void Example::Start() {
  m_RectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  m_XAxis = 0.5f;
  m_YAxis = 0.5f;
  if (!m_RectTransform)
    engine::Debug::LogError(name() +
                            ": Example has no RectTransform to move; the sliders move nothing");
}

void Example::OnGUI() {
  using engine::GUI;
  // Only this component's own controls count: a button clicked by another
  // component earlier in the pass must not move the element. Whatever changed
  // before stays reported to the components after.
  const bool changedBefore = GUI::changed;
  GUI::changed = false;
  GUI::Label({0, 50, 250, 80}, "Anchor Position X : ");
  GUI::Label({300, 20, 150, 80}, "Anchor Position Y : ");
  m_XAxis = GUI::HorizontalSlider({150, 20, 100, 80}, m_XAxis, -50.0f, 50.0f);
  m_YAxis = GUI::HorizontalSlider({450, 20, 100, 80}, m_YAxis, -50.0f, 50.0f);
  if (GUI::changed && m_RectTransform) m_RectTransform->SetAnchoredPosition({m_XAxis, m_YAxis});
  GUI::changed = GUI::changed || changedBefore;
}

}  // namespace ironvale
