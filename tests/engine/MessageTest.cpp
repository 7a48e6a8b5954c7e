// Messages reach every component of an object (and its ancestors) that has an
// operation of that name taking the argument.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "tests/support/TestEngine.h"

namespace {

// The list is static, so it outlives each test's engine and keeps its lines from one test to the
// next. Each test clears it just before sending.
std::vector<std::string>& Received() {
  static std::vector<std::string> calls;
  return calls;
}

struct DamageTaker : engine::Component {
  float hp = 10;
  void ApplyDamage(float d) {
    hp -= d;
    Received().push_back(gameObject()->name() + " float " + std::to_string(d));
  }
};
// Same operation name as DamageTaker but with an int parameter, so a float argument has to be
// converted before it fits.
struct CountTaker : engine::Component {
  void ApplyDamage(int d) { Received().push_back(gameObject()->name() + " int " + std::to_string(d)); }
};
struct Bystander : engine::Component {
  void Heal() { Received().push_back("heal"); }
};
struct Thrower : engine::Component {
  void ApplyDamage(float) { throw std::runtime_error("no armour"); }
};

// The registry is reached through a global getter, not through a TestEngine, so the flag keeps the
// second test from registering the same names again.
void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::Registry::Get();
  r.Component<DamageTaker>("MsgDamageTaker", [](engine::TypeBuilder<DamageTaker>& t) {
    t.Op("ApplyDamage", &DamageTaker::ApplyDamage);
  });
  r.Component<CountTaker>("MsgCountTaker", [](engine::TypeBuilder<CountTaker>& t) {
    t.Op("ApplyDamage", &CountTaker::ApplyDamage);
  });
  r.Component<Bystander>("MsgBystander",
                         [](engine::TypeBuilder<Bystander>& t) { t.Op("Heal", &Bystander::Heal); });
  r.Component<Thrower>("MsgThrower", [](engine::TypeBuilder<Thrower>& t) {
    t.Op("ApplyDamage", &Thrower::ApplyDamage);
  });
}

TEST(Messages, UpwardsReachesTheObjectThenEachAncestorWithAFittingOperation) {
  RegisterOnce();
  testing_support::TestEngine e;
  auto* root = engine::GameObject::Create("Root");
  auto* mid = engine::GameObject::Create("Mid", root->transform());
  auto* leaf = engine::GameObject::Create("Leaf", mid->transform());
  root->AddComponent<CountTaker>();
  mid->AddComponent<Bystander>();
  leaf->AddComponent<DamageTaker>();
  leaf->AddComponent<Thrower>();  // fails, and the others still hear it
  Received().clear();

  // The message climbs Leaf, Mid, Root. Mid has only Heal, so it is passed over without stopping
  // the climb.
  int n = engine::SendMessageUpwards(*leaf, "ApplyDamage", engine::OpArg{2.6f});

  // The three are DamageTaker, Thrower and CountTaker: an operation that throws still counts as
  // reached, though it leaves no line in Received().
  EXPECT_EQ(n, 3);
  // 2.6 arrives at the int operation as 3, so the conversion rounds to nearest; cutting off the
  // fraction would give 2.
  EXPECT_EQ(Received(), (std::vector<std::string>{"Leaf float 2.600000", "Root int 3"}));
  ASSERT_EQ(e.log().Errors().size(), 1u);
  EXPECT_NE(e.log().Errors()[0].find("no armour"), std::string::npos);
}

TEST(Messages, NoReceiverOrAnArgumentThatDoesNotFitIsQuiet) {
  RegisterOnce();
  testing_support::TestEngine e;
  auto* go = engine::GameObject::Create("Lone");
  go->AddComponent<Bystander>();
  go->AddComponent<DamageTaker>();
  Received().clear();
  EXPECT_EQ(engine::SendMessage(*go, "Explode"), 0);
  EXPECT_EQ(engine::SendMessage(*go, "ApplyDamage", engine::OpArg{std::string("lots")}), 0);
  // Heal takes no parameter, so a surplus argument is a mismatch too. The next line sends the same
  // name without one and gets through.
  EXPECT_EQ(engine::SendMessage(*go, "Heal", engine::OpArg{1.0f}), 0);
  EXPECT_EQ(engine::SendMessage(*go, "Heal"), 1);
  EXPECT_EQ(Received(), (std::vector<std::string>{"heal"}));
  EXPECT_TRUE(e.log().Errors().empty());
}

}  // namespace
