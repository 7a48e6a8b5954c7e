/*
 * Exercises push messaging: dependency checks, message and token handlers, messages held for a
 * later handler, and the status setting. The calls are static, so the tests share one state that
 * the fixture resets around each of them. Dependency results and held messages arrive only as
 * frames advance, while a message delivered to handlers already subscribed reaches them within the
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/support/TestEngine.h"

using engine::sdk::DependencyStatus;
using engine::sdk::PushMessage;
using engine::sdk::PushMessaging;

namespace {

class Push : public ::testing::Test {
 protected:
  // The engine is a member, built before this runs and destroyed after TearDown, so both resets
  // happen while it is alive.
  void SetUp() override { PushMessaging::Reset(); }
  void TearDown() override { PushMessaging::Reset(); }
  testing_support::TestEngine eng;
};

TEST_F(Push, TheDependencyCheckCompletesInALaterFrameWithTheConfiguredResult) {
  for (DependencyStatus want : {DependencyStatus::Available, DependencyStatus::Unavailable}) {
    PushMessaging::SetDependencyStatus(want);
    std::vector<DependencyStatus> results;
    PushMessaging::CheckAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
    EXPECT_TRUE(results.empty());
    eng.Frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], want);
    // Further frames must not run the callback again: one request gives one result.
    eng.Frames(3);
    EXPECT_EQ(results.size(), 1u);
  }
}

TEST_F(Push, ResetDropsChecksStillPending) {
  int done = 0;
  PushMessaging::CheckAndFixDependenciesAsync([&](DependencyStatus) { ++done; });
  PushMessaging::Reset();
  // One frame is enough for a pending check to complete, so a count of zero after two means it was
  // dropped, not late.
  eng.Frames(2);
  EXPECT_EQ(done, 0);
}

TEST_F(Push, MessagesKeepTheirDataOrderAndValuesGetNumberedKeys) {
  std::vector<PushMessage> got;
  PushMessaging::SubscribeMessageReceived([&](const PushMessage& m) { got.push_back(m); });
  PushMessaging::DeliverValues("sender-1", true, {"z-first", "a-second", "m-third"});
  // Keys out of alphabetical order: a sorted map would put alpha before zeta.
  PushMessaging::Deliver("sender-2", false, {{"zeta", "1"}, {"alpha", "2"}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].From, "sender-1");
  EXPECT_TRUE(got[0].NotificationOpened);
  using Data = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(got[0].Data, (Data{{"0", "z-first"}, {"1", "a-second"}, {"2", "m-third"}}));
  EXPECT_FALSE(got[1].NotificationOpened);
  EXPECT_EQ(got[1].Data, (Data{{"zeta", "1"}, {"alpha", "2"}}));
}

TEST_F(Push, HandlersMayUnsubscribeWhileBeingNotified) {
  std::vector<std::string> calls;
  int second = 0;
  // `second` is captured by reference because its id is known only after the next subscription; it
  // is set by the time a message arrives.
  const int first = PushMessaging::SubscribeMessageReceived([&](const PushMessage&) {
    calls.push_back("first");
    PushMessaging::Unsubscribe(second);  // removed before its turn: not called
  });
  second = PushMessaging::SubscribeMessageReceived(
      [&](const PushMessage&) { calls.push_back("second"); });
  PushMessaging::SubscribeMessageReceived([&](const PushMessage&) {
    calls.push_back("third");
    throw std::runtime_error("handler fault");
  });
  // An empty value list still counts as a message and runs the handlers.
  PushMessaging::DeliverValues("s", false, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(eng.log().Errors().size(), 1u);  // the fault, caught
  PushMessaging::Unsubscribe(first);
  // Of three handlers one was removed during delivery and one just now; the third stays subscribed
  // although it threw.
  EXPECT_EQ(PushMessaging::SubscriberCount(), 1u);
}

TEST_F(Push, DeliveryWithNothingSubscribedDoesNothing) {
  int tokens = 0;
  PushMessaging::Unsubscribe(PushMessaging::SubscribeTokenReceived([&](auto&) { ++tokens; }));
  EXPECT_NO_THROW(PushMessaging::DeliverValues("s", true, {"https://example.com/"}));
  EXPECT_NO_THROW(PushMessaging::DeliverToken("tok-123"));
  EXPECT_EQ(tokens, 0);
  // The token must not show up in the log, even when no handler takes it.
  for (auto& line : eng.log().Texts()) EXPECT_EQ(line.find("tok-123"), std::string::npos);
}

// The notification that opened the game arrives before the first scene listens,
// and a message between two scenes finds neither: each waits for the next handler.
TEST_F(Push, AMessageWithNoHandlerWaitsForTheNextOneInOrder) {
  PushMessaging::DeliverValues("a", true, {"https://example.com/1"});
  PushMessaging::DeliverValues("b", false, {"x"});
  EXPECT_EQ(PushMessaging::HeldCount(), 2u);
  std::vector<std::string> seen;
  PushMessaging::SubscribeMessageReceived([&](const engine::sdk::PushMessage& m) {
    seen.push_back(m.From + (m.NotificationOpened ? " opened " : " received ") + m.Data[0].second);
  });
  // Handed on once the subscriber is set up: at the start of the next update.
  EXPECT_TRUE(seen.empty());
  eng.Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a opened https://example.com/1", "b received x"}));
  EXPECT_EQ(PushMessaging::HeldCount(), 0u);
  // With a handler in place the message isn't held: it arrives within the call, with no frame in
  // between.
  PushMessaging::DeliverValues("c", false, {"y"});
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(PushMessaging::HeldCount(), 0u);
}

TEST_F(Push, OnlyTheNewestWaitingMessagesAreKept) {
  // Three more than the limit, so "0", "1" and "2" are pushed out and "3" is the oldest left. With
  // a limit of 5, say, eight are sent and "3" to "7" remain.
  const size_t n = PushMessaging::kHeldMessages + 3;
  for (size_t i = 0; i < n; ++i) PushMessaging::DeliverValues("s", false, {std::to_string(i)});
  EXPECT_EQ(PushMessaging::HeldCount(), PushMessaging::kHeldMessages);
  std::vector<std::string> seen;
  PushMessaging::SubscribeMessageReceived(
      [&](const engine::sdk::PushMessage& m) { seen.push_back(m.Data[0].second); });
  eng.Frames(1);
  ASSERT_EQ(seen.size(), PushMessaging::kHeldMessages);
  EXPECT_EQ(seen.front(), "3");
  EXPECT_EQ(seen.back(), std::to_string(n - 1));
  PushMessaging::DeliverValues("s", false, {"later"});
  EXPECT_EQ(seen.back(), "later");
}

TEST_F(Push, TheStatusIsSettableByNameForScenarios) {
  const engine::StaticFieldInfo* f =
      engine::Registry::Get().FindStatic("PushMessaging.dependencyStatus");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->get(), "Available");
  f->set("Unavailable");
  EXPECT_EQ(PushMessaging::dependencyStatus(), DependencyStatus::Unavailable);
  // A name that is no status is refused with an exception.
  EXPECT_THROW(f->set("Sometimes"), engine::FieldError);
}

}  // namespace
