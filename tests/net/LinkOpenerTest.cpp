// The link opener: a table of links accepted and refused, with the exact text the
// handler receives (shell characters percent-encoded), the system handler started
// exactly once per accepted link with that text as its single argument and no shell,
// a huge refused link kept short in the log and the trace, and links from
// notification data going through the same opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Trace.h"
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
  std::string handed = {};  // what the handler receives, when not the link itself
  // The handler's text for an accepted link.
  std::string Handed() const { return handed.empty() ? url : handed; }
};

std::vector<LinkCase> LinkTable() {
  std::vector<LinkCase> v = {
      {"https://example.com/game", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/Path?q=1&r=2#top", true},
      {"https://example.com/a%20b", true},
      {"https://user@example.com:8443/x", true},
      // Characters a shell acts on reach the handler percent-encoded; a query's
      // & = + , and the link's own escapes stay as they are.
      {"https://a.com/;rm-rf~", true, "https://a.com/%3Brm-rf~"},
      {"https://a.com/$(reboot)", true, "https://a.com/%24%28reboot%29"},
      {"http://x/$(id)", true, "http://x/%24%28id%29"},
      {"https://a'b", true, "https://a%27b"},
      {"https://a;reboot", true, "https://a%3Breboot"},
      {"https://a.com/!!*", true, "https://a.com/%21%21%2A"},
      {"https://a.com/x?q='%27'&r=1+2,3", true, "https://a.com/x?q=%27%27%27&r=1+2,3"},
      {"https://a.com/%24%28id%29%3b", true},  // already encoded: not encoded again
      {"https://a.com/100%", true},            // a stray % is left alone too
      {"https://[::1]:8080/@~-._:#frag", true},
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
      {"https://example.com/" + std::string(engine::kMaxLinkBytes - 20, '$'), true,
       "https://example.com/" +
           [] {
             std::string v;
             for (size_t i = 0; i < engine::kMaxLinkBytes - 20; ++i) v += "%24";
             return v;
           }()},  // the limit is on the link as given, not as handed on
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
      EXPECT_EQ(handled,
                handedOn ? std::vector<std::string>{c.Handed()} : std::vector<std::string>{});
      if (c.accepted) {
        EXPECT_EQ(engine::LinkForHandler(c.url), c.Handed());
        EXPECT_EQ(engine::LinkForHandler(c.Handed()), c.Handed());  // once is enough
        if (c.Handed().size() <= engine::kMaxLinkBytes) {
          EXPECT_TRUE(engine::IsSafeLink(c.Handed()));
        }
      }
      ASSERT_EQ(trace.size(), 1u);
      EXPECT_EQ(trace[0]["kind"], "link");
      EXPECT_EQ(trace[0]["url"], c.accepted ? c.url : engine::log::Quoted(c.url));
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
  std::vector<LinkCase> links = {
      {"https://a.com/;touch$IFS" + pwned, true, "https://a.com/%3Btouch%24IFS" + pwned},
      {"https://a.com/$(touch$IFS" + pwned + ")", true,
       "https://a.com/%24%28touch%24IFS" + pwned + "%29"},
      {"http://a.com/'$(touch$IFS" + pwned + ")'", true,
       "http://a.com/%27%24%28touch%24IFS" + pwned + "%29%27"},
  };
  for (const LinkCase& c : LinkTable())
    if (c.accepted) links.push_back(c);
  std::string expected;
  for (const LinkCase& link : links) {
    ASSERT_TRUE(eng->OpenURL(link.url)) << ::testing::PrintToString(eng.log().Errors());
    engine::WaitForLinkHandlers();  // one at a time, so the record keeps their order
    expected += "argc=1\narg=" + link.Handed() + "\n";
  }
  for (const char* refused : {"javascript:alert(1)", "-https://example.com", ";rm -rf ~"})
    EXPECT_FALSE(eng->OpenURL(refused));
  engine::WaitForLinkHandlers();
  EXPECT_EQ(Calls(), expected);
  EXPECT_FALSE(fs::exists(pwned));
  EXPECT_TRUE(eng.log().Errors().size() == 3u) << ::testing::PrintToString(eng.log().Errors());
}

// A refused link of 10 MB: one error line of a few hundred bytes that gives its
// size, and no trace line (the link record, or the error line traced as a log
// record) anywhere near the link's length.
TEST(LinkOpener, AHugeRefusedLinkStaysShortInTheLogAndTheTrace) {
  const std::string url = "https://example.com/" + std::string(10u << 20, 'a');
  TestEngine eng;
  std::vector<std::string> lines;
  ironvale::TraceHookup hookup(*eng, [&](const nlohmann::ordered_json& line) {
    lines.push_back(ironvale::TraceLineText(line));
  });
  EXPECT_FALSE(eng->OpenURL(url));
  const auto errors = eng.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_LT(errors[0].size(), 400u);
  EXPECT_EQ(errors[0].rfind("Refused to open the link \"https://example.com/aaa", 0), 0u)
      << errors[0];
  EXPECT_NE(errors[0].find("... (" + std::to_string(url.size()) + " bytes)\""), std::string::npos)
      << errors[0];
  int linkLines = 0, logLines = 0;
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), 600u) << line.substr(0, 300);
    linkLines += line.find("\"kind\":\"link\"") != std::string::npos;
    logLines += line.find("\"kind\":\"log\"") != std::string::npos;
    if (line.find("\"kind\":\"link\"") != std::string::npos) {
      EXPECT_NE(line.find(std::to_string(url.size()) + " bytes"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(linkLines, 1);
  EXPECT_EQ(logLines, 1);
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
  std::vector<std::string> values, accepted, handed;
  for (const LinkCase& c : table) {
    values.push_back(c.url);
    if (c.accepted) accepted.push_back(c.url);
    if (c.accepted) handed.push_back(c.Handed());
  }
  eng.log().Clear();
  PushMessaging::DeliverValues("campaign", true, values);
  EXPECT_EQ(handled, handed);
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
