/*
 * Takes the push message component through its life: creation, the dependency check, messages, a
 * token and destruction. The tests hand messages to PushMessaging and compare two ordered records:
 * the trace of analytics events and links, and the log's error lines, where the component writes
 * its ordinary reports too. Handlers are subscribed on the second frame after creation, so tests
 * that need a listening component start from the helper that waits for it and empties both
 * records.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "monetization/MessagingInitial.h"
#include "platform/Engine.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/support/TestEngine.h"

using engine::sdk::DependencyStatus;
using engine::sdk::PushMessaging;
using ironvale::MessagingInitial;
using Strings = std::vector<std::string>;

namespace {

class Messaging : public ::testing::Test {
 protected:
  // PushMessaging is reached through static calls, so handlers or a dependency status left by one
  // test would reach the next; hence a reset on both sides.
  void SetUp() override {
    PushMessaging::Reset();
    eng->SetTraceSink([this](const nlohmann::ordered_json& j) {
      if (j["kind"] == "analytics") trace.push_back("event " + j["event"].get<std::string>());
      if (j["kind"] == "link")
        trace.push_back(std::string(j["opened"].get<bool>() ? "opened " : "refused ") +
                        j["url"].get<std::string>());
    });
  }
  void TearDown() override { PushMessaging::Reset(); }

  // Creates the component and runs the frames until its dependency check is done.
  MessagingInitial* CreateReady() {
    auto* m = engine::GameObject::Create("Messaging")->AddComponent<MessagingInitial>();
    // The first frame runs Start and asks for the check, the second brings its answer and
    // subscribes. Clearing the readiness line afterwards lets tests compare the whole error list
    // with their own messages alone.
    eng.Frames(2);
    eng.log().Clear();
    trace.clear();
    return m;
  }

  testing_support::TestEngine eng;
  Strings trace;  // analytics events and links, in order
};

TEST_F(Messaging, TheCheckIsAsynchronousAndSubscribesBothHandlersWhenAvailable) {
  engine::GameObject::Create("Messaging")->AddComponent<MessagingInitial>();
  eng.Frames(1);  // Start runs, the check is asked for
  EXPECT_EQ(PushMessaging::SubscriberCount(), 0u);
  EXPECT_TRUE(eng.log().Errors().empty());
  // With no subscriber yet the message has to be kept, not dropped: the trace is empty now and
  // shows it after the next frame.
  PushMessaging::DeliverValues("early", true, {"https://example.com/early"});
  EXPECT_TRUE(trace.empty());

  eng.Frames(1);
  EXPECT_EQ(PushMessaging::SubscriberCount(), 2u);
  // The message that came before the handlers waited for them (the notification
  // that opened the game comes that early) and follows the readiness line.
  EXPECT_EQ(eng.log().Errors(),
            (Strings{"Push messaging is ready", "Received a new message from: early",
                     "Received a new message Data Value: [https://example.com/early]",
                     "Received a new message Data Value: https://example.com/early"}));
  EXPECT_EQ(trace, (Strings{"event Open_Notification_Opened", "event Open_Click",
                            "opened https://example.com/early"}));
}

TEST_F(Messaging, UnavailableDependenciesSubscribeNothing) {
  PushMessaging::SetDependencyStatus(DependencyStatus::Unavailable);
  engine::GameObject::Create("Messaging")->AddComponent<MessagingInitial>();
  eng.Frames(3);
  EXPECT_EQ(PushMessaging::SubscriberCount(), 0u);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_EQ(eng.log().Errors()[0].rfind("Push messaging cannot be used", 0), 0u);
  PushMessaging::DeliverValues("s", true, {"https://example.com/"});
  EXPECT_TRUE(trace.empty());
}

TEST_F(Messaging, AnOpenedMessageReportsThenClicksAndOpensEachValueInOrder) {
  CreateReady();
  // The keys run b, a, so handling the values sorted by key would swap the two links and fail.
  PushMessaging::Deliver("campaign", true,
                         {{"b", "https://example.com/first"}, {"a", "https://example.com/second"}});
  // One opened event, then a click and a link for each value: 1 + 2 x 2 = 5 entries.
  EXPECT_EQ(trace, (Strings{"event Open_Notification_Opened", "event Open_Click",
                            "opened https://example.com/first", "event Open_Click",
                            "opened https://example.com/second"}));
  EXPECT_EQ(eng.log().Errors(),
            (Strings{"Received a new message from: campaign",
                     "Received a new message Data Value: [https://example.com/first, "
                     "https://example.com/second]",
                     "Received a new message Data Value: https://example.com/first",
                     "Received a new message Data Value: https://example.com/second"}));
}

TEST_F(Messaging, AMessageReceivedInTheGameIsReportedOnlyAndOpensNothing) {
  CreateReady();
  PushMessaging::DeliverValues("campaign", false,
                               {"https://example.com/first", "https://example.com/second"});
  EXPECT_EQ(trace, Strings{"event Open_Notification_Received"});
  EXPECT_EQ(eng.log().Errors().size(), 4u);  // sender, all values, each value
}

TEST_F(Messaging, ValuesThatAreNotWebLinksAreRefusedByTheOpener) {
  CreateReady();
  PushMessaging::DeliverValues(
      "x", true, {"javascript:alert(1)", "file:///etc/passwd", "https://ok.example/"});
  // The click is sent whether or not the opener accepts the link, so refused values count as
  // clicks too: 1 + 3 x 2 = 7 entries.
  EXPECT_EQ(trace, (Strings{"event Open_Notification_Opened", "event Open_Click",
                            "refused javascript:alert(1)", "event Open_Click",
                            "refused file:///etc/passwd", "event Open_Click",
                            "opened https://ok.example/"}));
  int refusals = 0;
  for (auto& e : eng.log().Errors()) refusals += e.rfind("Refused to open the link", 0) == 0;
  EXPECT_EQ(refusals, 2);
}

TEST_F(Messaging, OutsideTextCannotAddLogLines) {
  CreateReady();
  // Written as it is, the line break would start a forged line of its own in the log; it must come
  // out as the four characters \x0a.
  PushMessaging::DeliverValues("evil\nAnalytics: forged", false, {"a\nb"});
  for (auto& line : eng.log().Texts()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_TRUE(eng.log().Has("Received a new message from: evil\\x0aAnalytics: forged"));
}

TEST_F(Messaging, AHugeValueIsLoggedCutShortWithItsSize) {
  CreateReady();
  PushMessaging::DeliverValues(std::string(100000, 's'), false, {std::string(100000, 'v')});
  for (auto& line : eng.log().Texts()) EXPECT_LT(line.size(), 600u) << line.substr(0, 80);
  EXPECT_TRUE(eng.log().HasPrefix("Received a new message from: sss"));
  // The first 256 bytes are kept, then the full size is given. With 35 characters of label and 18
  // of suffix the line is 309 long, under the limit of 600 above.
  EXPECT_TRUE(eng.log().Has("Received a new message Data Value: " + std::string(256, 'v') +
                            "... (100000 bytes)"));
}

TEST_F(Messaging, TheRegistrationTokenIsNeverLogged) {
  CreateReady();
  PushMessaging::DeliverToken("dGhpcy1pcy1hLXNlY3JldA-token");
  // The label is logged with nothing after it. The search below leaves out the token's ending, so
  // a shortened copy would be found too.
  EXPECT_EQ(eng.log().Errors(), Strings{"Received Registration Token: "});
  for (auto& line : eng.log().Texts())
    EXPECT_EQ(line.find("dGhpcy1pcy1hLXNlY3JldA"), std::string::npos) << line;
  EXPECT_TRUE(trace.empty());
}

TEST_F(Messaging, AfterDestroyMessagesAreIgnored) {
  MessagingInitial* m = CreateReady();
  engine::Destroy(m->gameObject());
  // Destroy is not immediate, so a frame has to run before the handlers are counted.
  eng.Frames(1);
  EXPECT_EQ(PushMessaging::SubscriberCount(), 0u);
  PushMessaging::DeliverValues("s", true, {"https://example.com/"});
  PushMessaging::DeliverToken("t");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(Messaging, DestroyedBeforeTheCheckCompletesNothingIsSubscribed) {
  auto* m = engine::GameObject::Create("Messaging")->AddComponent<MessagingInitial>();
  eng.Frames(1);
  // This falls between the request and its answer; the two frames after it give the answer time to
  // arrive and find the component gone.
  engine::DestroyImmediate(m->gameObject());
  eng.Frames(2);
  EXPECT_EQ(PushMessaging::SubscriberCount(), 0u);
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(Messaging, IsRegisteredForSceneFiles) {
  auto* go = engine::GameObject::Create("Messaging");
  ASSERT_NE(go->AddComponent("MessagingInitial"), nullptr);
  eng.Frames(2);
  EXPECT_EQ(PushMessaging::SubscriberCount(), 2u);
}

}  // namespace
