// The link opener: a table of links accepted and refused, the system handler started
// exactly once per accepted link with the link as its single argument and no shell,
// and links from notification data going through the same opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "monetization/MessagingInitial.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/GameObject.h"
#include "platform/net/LinkOpener.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;
using engine::sdk::PushMessaging;
using testing_support::TestEngine;

namespace {

struct LinkCase {
  std::string url;
  bool accepted;
};

std::vector<LinkCase> LinkTable() {
  std::vector<LinkCase> v = {
      {"https://example.com/game", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/Path?q=1&r=2#top", true},
      {"https://example.com/a%20b", true},
      {"https://user@example.com:8443/x", true},
      {"https://a.com/;rm-rf~", true},    // shell text, harmless without a shell
      {"https://a.com/$(reboot)", true},  // likewise
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0aalert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html;base64,PHNjcmlwdD4=", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"market://details?id=x", false},
      {"ftp://example.com/", false},
      {"mailto:a@example.com", false},
      {"httpx://example.com", false},
      {"https:example.com", false},
      {"//example.com", false},
      {"example.com", false},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https://?q", false},
      {"-https://example.com", false},
      {"--help", false},
      {" https://example.com", false},
      {"https://example.com/ x", false},
      {"https://example.com/\nx", false},
      {"https://example.com/\rx", false},
      {"https://example.com/\tx", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x1b[31m", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/caf\xc3\xa9", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/<script>", false},
      {"https://example.com/`id`", false},
      {"https://example.com/a\\b", false},
      {"https://example.com/{x}", false},
      {"https://example.com/a|b", false},
      {";rm -rf ~", false},
      {"https://a.com/;rm -rf ~", false},
      {"https://example.com/" + std::string(engine::kMaxLinkBytes - 20, 'a'), true},  // 2 KiB
      {"https://example.com/" + std::string(engine::kMaxLinkBytes - 19, 'a'), false},
      {"https://example.com/" + std::string(100000, 'a'), false},
  };
  return v;
}

int RefusedCount(const std::vector<LinkCase>& table) {
  int n = 0;
  for (const LinkCase& c : table) n += !c.accepted;
  return n;
}

// Both engine kinds answer alike: a windowed one hands an accepted link to its
// handler exactly once, a headless one only traces it.
TEST(LinkOpener, TheTableOfLinksAcceptedAndRefused) {
  const std::vector<LinkCase> table = LinkTable();
  for (const bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    engine::EngineConfig config;
    config.headless = headless;
    TestEngine eng(config);
    std::vector<std::string> handled;
    eng->SetLinkHandler([&](const std::string& url) {
      handled.push_back(url);
      return true;
    });
    std::vector<nlohmann::ordered_json> trace;
    eng->SetTraceSink([&](const nlohmann::ordered_json& j) { trace.push_back(j); });
    for (const LinkCase& c : table) {
      SCOPED_TRACE(engine::log::Printable(c.url.substr(0, 80)));
      handled.clear();
      trace.clear();
      eng.log().Clear();
      EXPECT_EQ(engine::LinkRefusal(c.url).empty(), c.accepted) << engine::LinkRefusal(c.url);
      EXPECT_EQ(engine::IsSafeLink(c.url), c.accepted);
      EXPECT_EQ(eng->OpenURL(c.url), c.accepted);
      const auto errors = eng.log().Errors();
      ASSERT_EQ(errors.size(), c.accepted ? 0u : 1u) << ::testing::PrintToString(errors);
      if (!c.accepted) {
        EXPECT_EQ(errors[0].rfind("Refused to open the link \"", 0), 0u) << errors[0];
        EXPECT_LT(errors[0].size(), 400u);  // a long link is cut short in the log
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
      }
      const bool handedOn = c.accepted && !headless;
      EXPECT_EQ(handled, handedOn ? std::vector<std::string>{c.url} : std::vector<std::string>{});
      ASSERT_EQ(trace.size(), 1u);
      EXPECT_EQ(trace[0]["kind"], "link");
      EXPECT_EQ(trace[0]["opened"], c.accepted);
    }
  }
  EXPECT_EQ(RefusedCount(table), 37);  // the count noted for the reliability figures
}

// The real launcher, pointed at a recorder script: one start per accepted link, the
// link as the only argument, byte for byte, and no shell in between (text that a
// shell would run does nothing).
class LinkLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::MakeTempDir("link-launcher");
    recorder = dir / "record-link";
    std::ofstream(recorder) << "#!/bin/sh\n"
                               "{ printf 'argc=%s\\n' \"$#\"; for a in \"$@\"; do printf "
                               "'arg=%s\\n' \"$a\"; done; } >> '"
                            << (dir / "calls").string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    saved = engine::LinkHandlerProgram();
    engine::SetLinkHandlerProgram(recorder.string());
  }
  void TearDown() override {
    engine::WaitForLinkHandlers();
    engine::SetLinkHandlerProgram(saved);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Calls() {
    std::ifstream in(dir / "calls");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, recorder;
  std::string saved;
};

TEST_F(LinkLauncher, AnAcceptedLinkStartsTheHandlerOnceWithTheLinkAsItsOnlyArgument) {
  engine::EngineConfig windowed;
  windowed.headless = false;
  TestEngine eng(windowed);
  const std::string pwned = (dir / "pwned").string();
  const std::vector<std::string> links = {
      "https://example.com/game?x=1&y=2",
      "https://a.com/;touch$IFS" + pwned,
      "https://a.com/$(touch$IFS" + pwned + ")",
      "http://a.com/'$(touch$IFS" + pwned + ")'",
  };
  std::string expected;
  for (const std::string& link : links) {
    ASSERT_TRUE(eng->OpenURL(link)) << ::testing::PrintToString(eng.log().Errors());
    engine::WaitForLinkHandlers();  // one at a time, so the record keeps their order
    expected += "argc=1\narg=" + link + "\n";
  }
  for (const char* refused : {"javascript:alert(1)", "-https://example.com", ";rm -rf ~"})
    EXPECT_FALSE(eng->OpenURL(refused));
  engine::WaitForLinkHandlers();
  EXPECT_EQ(Calls(), expected);
  EXPECT_FALSE(fs::exists(pwned));
  EXPECT_TRUE(eng.log().Errors().size() == 3u) << ::testing::PrintToString(eng.log().Errors());
}

TEST_F(LinkLauncher, AHandlerThatCannotStartIsOneErrorLine) {
  engine::SetLinkHandlerProgram((dir / "no-such-program").string());
  engine::EngineConfig windowed;
  windowed.headless = false;
  TestEngine eng(windowed);
  EXPECT_FALSE(eng->OpenURL("https://example.com/"));
  const auto errors = eng.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Could not start the link handler for \"https://example.com/\"", 0), 0u)
      << errors[0];
}

// Notification data reaches the same opener: every value of a tapped notification
// is offered as a link, and only the table's accepted ones get through.
TEST_F(LinkLauncher, LinksFromNotificationDataGoThroughTheSameOpener) {
  PushMessaging::Reset();
  engine::EngineConfig windowed;
  windowed.headless = false;
  TestEngine eng(windowed);
  std::vector<std::string> handled;
  eng->SetLinkHandler([&](const std::string& url) {
    handled.push_back(url);
    return true;
  });
  engine::GameObject::Create("Messaging")->AddComponent<ironvale::MessagingInitial>();
  eng.Frames(2);  // the dependency check
  const std::vector<LinkCase> table = LinkTable();
  std::vector<std::string> values, accepted;
  for (const LinkCase& c : table) {
    values.push_back(c.url);
    if (c.accepted) accepted.push_back(c.url);
  }
  eng.log().Clear();
  PushMessaging::DeliverValues("campaign", true, values);
  EXPECT_EQ(handled, accepted);
  int refusals = 0;
  for (const std::string& e : eng.log().Errors())
    refusals += e.rfind("Refused to open the link", 0) == 0;
  EXPECT_EQ(refusals, RefusedCount(table));
  // Not tapped: nothing is opened at all.
  handled.clear();
  PushMessaging::DeliverValues("campaign", false, accepted);
  EXPECT_TRUE(handled.empty());
  PushMessaging::Reset();
}

}  // namespace
