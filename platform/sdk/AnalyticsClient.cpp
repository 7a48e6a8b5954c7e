#include "platform/sdk/AnalyticsClient.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine::sdk {
namespace {

AnalyticsClient* g_client = nullptr;

LocalAnalyticsClient& LocalClient() {
  static LocalAnalyticsClient local;
  return local;
}

// UTC wall-clock time with milliseconds, e.g. 2026-12-23T08:31:21.123Z.
std::string TimestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  char millis[16];
  std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms));
  return std::string(date) + millis;
}

// One whole line per write, so a crash never leaves half an event behind.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  const bool wrote = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  if (!wrote) why = std::strerror(errno);
  if (std::fclose(f) != 0 && wrote) {
    why = std::strerror(errno);
    return false;
  }
  return wrote;
}

}  // namespace

void LocalAnalyticsClient::LogEvent(const std::string& name) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) {
    log::Error("Analytics client: no running engine, event \"" + name + "\" dropped");
    return;
  }
  e->Trace("analytics", {{"event", name}});
  nlohmann::ordered_json j;
  j["ts"] = TimestampNow();
  j["event"] = name;
  // Names come from game texts; bytes that are not UTF-8 are replaced rather than thrown on.
  const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string why;
  if (!AppendLine(e->config().dataDir / kFileName, line, why))
    log::Error(std::string("Analytics client: could not append to ") + kFileName + ": " + why);
}

void Analytics::LogEvent(const std::string& name) { Client().LogEvent(name); }

AnalyticsClient* Analytics::SetClient(AnalyticsClient* client) {
  AnalyticsClient* previous = g_client;
  g_client = client;
  return previous;
}

AnalyticsClient& Analytics::Client() { return g_client ? *g_client : LocalClient(); }

std::filesystem::path Analytics::LogFile() {
  return Engine::Current().config().dataDir / LocalAnalyticsClient::kFileName;
}

}  // namespace engine::sdk
