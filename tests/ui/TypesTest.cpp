// Scene files name the UI, GUI and media types and fields exactly; and the field
// forms of our own (skins, animation clips) read as documented.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/gui/GUISkin.h"
#include "platform/media/Assets.h"
#include "tests/support/TestEngine.h"

namespace {

// One row of the table: a type name as scene files spell it, and field names it has to offer. The
// type may have more fields than are listed.
struct TypeFields {
  const char* type;
  std::vector<const char*> fields;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeFields. Failures then show the type name instead of raw bytes.
void PrintTo(const TypeFields& t, std::ostream* os) { *os << t.type; }

const TypeFields kTypes[] = {
    {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
    {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortingOrder"}},
    {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
    {"Text", {"text", "color", "fontSize", "alignment", "font", "raycastTarget"}},
    {"Image", {"color", "sprite", "raycastTarget"}},
    {"Button", {"interactable", "onClick"}},
    {"AudioSource", {"clip", "volume", "pitch", "loop", "playOnAwake", "mute", "spatialBlend"}},
    {"Animation", {"clip", "clips", "playAutomatically", "wrapMode"}},
    {"Animator", {"runtimeAnimatorController", "speed"}},
    {"ParticleSystem",
     {"duration", "loop", "playOnAwake", "startLifetime", "maxParticles", "emission"}},
    {"MeshRenderer", {"shape", "color"}},
    {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "depth"}},
    {"Light", {"type", "color", "intensity"}},
};

// The engine is a fixture member so that it exists before the test body creates a GameObject.
class EngineTypeNames : public ::testing::TestWithParam<TypeFields> {
 protected:
  testing_support::TestEngine te;
};

TEST_P(EngineTypeNames, AreRegisteredWithTheirFields) {
  const engine::TypeInfo* t = engine::Registry::Get().FindType(GetParam().type);
  // Stops here on an unknown name, since the pointer is used next.
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isComponent);
  for (const char* f : GetParam().fields) {
    const engine::FieldInfo* fi = t->FindField(f);
    ASSERT_NE(fi, nullptr) << f;
    EXPECT_TRUE(fi->sceneSettable) << f;
  }
  // A registered type must also be creatable by its name, not just described.
  engine::GameObject* go = engine::GameObject::Create("Holder");
  EXPECT_NE(go->AddComponent(GetParam().type), nullptr);
}

// The type name becomes the test's suffix, so rows need unique names made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, EngineTypeNames, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(SkinField, AssignedOnlyWhenTheSceneGivesOne) {
  testing_support::TestEngine te;
  engine::GUISkin skin;
  // A null field leaves the skin unassigned, and an unassigned skin is written back as null at the
  // end, so the absence survives a round trip.
  engine::FieldTraits<engine::GUISkin>::FromJson(nullptr, skin, nullptr);
  EXPECT_FALSE(skin.assigned());
  engine::FieldTraits<engine::GUISkin>::FromJson(
      engine::Json::parse(R"({"label": {"fontSize": 30, "alignment": "UpperRight"}})"), skin,
      nullptr);
  EXPECT_TRUE(skin.assigned());
  EXPECT_EQ(skin.label.fontSize, 30);
  EXPECT_EQ(skin.label.alignment, engine::TextAnchor::UpperRight);
  // What it does not set keeps the built-in look.
  EXPECT_EQ(skin.button.alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_TRUE(engine::FieldTraits<engine::GUISkin>::ToJson(engine::GUISkin{}).is_null());
}

TEST(AnimationClipField, PathOrRecord) {
  testing_support::TestEngine te;
  engine::AnimationClip c;
  // A string is a path: the leading @ is dropped, the name is the file name without its extension,
  // and the length stays at 1.
  engine::FieldTraits<engine::AnimationClip>::FromJson("@anims/Run.anim", c, nullptr);
  EXPECT_EQ(c.name, "Run");
  EXPECT_EQ(c.path, "anims/Run.anim");
  EXPECT_FLOAT_EQ(c.length, 1.0f);
  // The same clip is reused on purpose: a record has to clear the path that the string form left
  // behind.
  engine::FieldTraits<engine::AnimationClip>::FromJson(
      engine::Json::parse(R"({"name": "Shoot", "length": 0.4, "wrapMode": "Loop"})"), c, nullptr);
  EXPECT_EQ(c.name, "Shoot");
  EXPECT_TRUE(c.path.empty());
  EXPECT_FLOAT_EQ(c.length, 0.4f);
  EXPECT_EQ(c.wrapMode, engine::WrapMode::Loop);
  // A record without a name is rejected, even though its length is valid.
  EXPECT_THROW(engine::FieldTraits<engine::AnimationClip>::FromJson(
                   engine::Json::parse(R"({"length": 2})"), c, nullptr),
               engine::FieldError);
}

}  // namespace
