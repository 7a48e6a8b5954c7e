/*
 * Builds canvases and rectangles for tests without a scene file. A test makes a canvas first, then
 * hangs elements under it or under each other, describing each with a RectSetup. MakeBox fills in
 * that description for plain boxes and passes it to MakeElement.
 */
#pragma once
// Building retained-UI trees in code for the UI tests.
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

// The defaults give a 100 x 100 element centred in its parent. size becomes sizeDelta, so on a
// stretched axis it is added to the anchors' span: -20 across a 400-unit parent gives 380.
struct RectSetup {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 pos{0, 0};
  engine::Vector2 size{100, 100};
  engine::Vector3 scale{1, 1, 1};
  float rotationZ = 0;
};

inline engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                      engine::Vector2 ref = {1280, 720}, float match = 0.5f) {
  engine::GameObject* go = engine::GameObject::Create(name);
  auto* c = go->AddComponent<engine::Canvas>();
  c->sortingOrder = sortingOrder;
  c->referenceResolution = ref;
  c->matchWidthOrHeight = match;
  return go;
}

inline engine::GameObject* MakeElement(const std::string& name, engine::GameObject* parent,
                                       const RectSetup& s) {
  // The parent is dereferenced, so it must not be null.
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = s.anchorMin;
  rt->anchorMax = s.anchorMax;
  rt->pivot = s.pivot;
  rt->sizeDelta = s.size;
  rt->SetAnchoredPosition(s.pos);
  go->transform()->SetLocalScale(s.scale);
  go->transform()->SetLocalEulerAngles({0, 0, s.rotationZ});
  return go;
}

// An element at (x, y) from its parent's bottom-left corner, w x h UI units.
inline engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent,
                                   engine::Rect r) {
  RectSetup s;
  s.anchorMin = s.anchorMax = s.pivot = {0, 0};
  s.pos = {r.x, r.y};
  s.size = {r.width, r.height};
  return MakeElement(name, parent, s);
}

}  // namespace ui_test
