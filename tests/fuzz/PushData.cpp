// Push message data from untrusted bytes, handed to the game's messaging component the way the
// push service hands it over. Layout: one flag byte (bit 0: opened from the tray, bit 1: values
// only, as the scenario command sends them, bit 2: the last field is a registration token instead,
// delivered after the message), then NUL-separated fields: the sender, then key and value pairs
// (or values). A link is opened only for an opened message, once per value the link check
// accepts, and only when it is an http or https link without spaces or control characters; no log
// line carries a line break, and the token is never written.
#include <algorithm>
#include <cctype>
#include <memory>

#include "app/GameTypes.h"
#include "monetization/MessagingInitial.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/sdk/PushMessaging.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

using engine::sdk::PushMessaging;

bool SafeLinkOracle(const std::string& url) {
  auto startsNoCase = [&](const std::string& p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsNoCase("https://") && !startsNoCase("http://")) return false;
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

}  // namespace

std::string PushData(const uint8_t* data, size_t size) {
  QuietLog();
  ironvale::RegisterGameTypes();
  if (size == 0) return {};
  const uint8_t flags = data[0];
  const bool opened = flags & 1, valuesOnly = flags & 2, token = flags & 4;
  std::vector<std::string> fields(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(data[i]);
  }
  std::string secret;
  if (token && fields.size() > 1) {
    secret = fields.back();
    fields.pop_back();
  }
  const std::string from = fields[0];
  std::vector<std::string> rest(fields.begin() + 1, fields.end());

  static const auto& dataDir = ScratchDir("push");
  EmptyFolder(dataDir);
  engine::LogCapture log;
  PushMessaging::Reset();
  engine::EngineConfig config;
  config.contentDir = SourceContent();
  config.dataDir = dataDir;
  auto eng = std::make_unique<engine::Engine>(config);
  std::vector<std::string> links;
  eng->SetTraceSink([&](const nlohmann::ordered_json& line) {
    if (line.value("kind", "") == "link" && line.value("opened", false))
      links.push_back(line.value("url", ""));
  });
  engine::GameObject::Create("Messaging")->AddComponent<ironvale::MessagingInitial>();
  for (int i = 0; i < 3; ++i) eng->Frame(1.0 / 60.0);
  if (PushMessaging::SubscriberCount() != 2) return "the messaging component did not subscribe";

  std::vector<std::string> values;
  if (valuesOnly) {
    values = rest;
    PushMessaging::DeliverValues(from, opened, rest);
  } else {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < rest.size(); i += 2) {
      pairs.emplace_back(rest[i], rest[i + 1]);
      values.push_back(rest[i + 1]);
    }
    PushMessaging::Deliver(from, opened, pairs);
  }
  // What the token's delivery writes, apart from the message's lines.
  const size_t beforeToken = log.Lines().size();
  if (!secret.empty()) PushMessaging::DeliverToken(secret);
  for (size_t i = beforeToken; i < log.Lines().size(); ++i)
    if (log.Lines()[i].text != "Received Registration Token: " &&
        log.Lines()[i].text.find(secret) != std::string::npos)
      return "the registration token was written to the log";
  eng->Frame(1.0 / 60.0);
  eng.reset();
  PushMessaging::Reset();

  if (!opened && !links.empty()) return "a message that was not opened opened a link";
  size_t expected = 0;
  for (const std::string& v : values) expected += opened && engine::IsSafeLink(v);
  if (links.size() != expected)
    return "opened " + std::to_string(links.size()) + " links, expected " +
           std::to_string(expected);
  for (const std::string& url : links) {
    if (!SafeLinkOracle(url)) return "an unsafe link was opened";
    if (std::find(values.begin(), values.end(), url) == values.end())
      return "a link that is not one of the values was opened";
  }
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.find_first_of("\r\n") != std::string::npos)
      return "a log line carries a line break: " + engine::log::Printable(line.text);
  }
  return {};
}

}  // namespace fuzz
