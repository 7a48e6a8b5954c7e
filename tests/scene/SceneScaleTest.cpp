// What the linear unload and destroy must keep: colliders stay in enable order with
// their places as disabled ones leave, and destroying a tree in the middle of a
// scene removes exactly that tree, leaving the other objects in creation order and
// the siblings in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (const Collider* c : colliders) out.push_back(c->name());
  return out;
}

TEST(SceneScale, CollidersKeepTheirEnableOrderAsOthersAreDisabled) {
  testing_support::TestEngine eng;
  eng->ResetToEmptyScene("Colliders");
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 8; ++i) {
    GameObject* go = GameObject::Create("b" + std::to_string(i));
    go->transform()->SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
    boxes.push_back(go->AddComponent<BoxCollider>());
  }
  // Disabled one after another, the first ones first, as an unload does; one
  // disabled twice; one enabled again (it goes last).
  boxes[0]->SetEnabled(false);
  boxes[1]->gameObject()->SetActive(false);
  boxes[4]->SetEnabled(false);
  boxes[4]->SetEnabled(false);
  boxes[6]->SetEnabled(false);
  boxes[1]->gameObject()->SetActive(true);
  EXPECT_EQ(boxes[0]->slot(), -1);
  EXPECT_FALSE(boxes[4]->participating());
  const std::vector<Collider*>& all = Collider::All();
  EXPECT_EQ(Names(all), (std::vector<std::string>{"b2", "b3", "b5", "b7", "b1"}));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->slot(), static_cast<int32_t>(i));
  // A ray along the row meets the nearest enabled box, not a disabled one before it.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{-5, 0, 0}, Vector3{1, 0, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider->name(), "b1");
  // Destroying the objects empties the list.
  for (BoxCollider* b : boxes) DestroyImmediate(b->gameObject());
  EXPECT_TRUE(Collider::All().empty());
}

TEST(SceneScale, DestroyingATreeTakesExactlyThatTree) {
  testing_support::TestEngine eng;
  eng->ResetToEmptyScene("Tree");
  GameObject* a = GameObject::Create("a");
  GameObject* tree = GameObject::Create("tree");
  GameObject* b = GameObject::Create("b");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 5; ++i)
    kids.push_back(GameObject::Create("k" + std::to_string(i), a->transform()));
  for (int i = 0; i < 50; ++i) {
    GameObject* branch = GameObject::Create("branch", tree->transform());
    GameObject::Create("leaf", branch->transform())->AddComponent<BoxCollider>();
  }
  GameObject* last = GameObject::Create("last", a->transform());
  DestroyImmediate(tree);
  std::vector<std::string> names;
  for (const auto& go : eng->activeScene().objects()) names.push_back(go->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "k0", "k1", "k2", "k3", "k4", "last"}));
  ASSERT_EQ(eng->activeScene().roots(), (std::vector<GameObject*>{a, b}));
  std::vector<GameObject*> expected = kids;
  expected.push_back(last);
  EXPECT_EQ(a->ChildObjects(), expected);
  EXPECT_EQ(last->transform()->GetSiblingIndex(), 5);
  EXPECT_TRUE(Collider::All().empty());
}

}  // namespace
