#pragma once
// The game's analytics facade: turns a pair of short texts into one event name,
// sends it to the analytics client as a parameterless event and writes developer
// log lines. Callers never see a failure: each operation catches its own and
// writes one "Analytics: Error in Analytics: ..." line instead.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Registry;
}

namespace ironvale {

// A text argument that may be missing, as a null string would be. A missing text
// joins as an empty piece, except where an operation must replace its spaces:
// there it is a failure and nothing is sent.
class OptText {
 public:
  OptText() = default;
  OptText(std::nullopt_t) {}
  OptText(std::nullptr_t) {}
  OptText(const char* s) {
    if (s) value_ = s;
  }
  OptText(std::string s) : value_(std::move(s)) {}
  OptText(std::string_view s) : value_(std::string(s)) {}
  OptText(std::optional<std::string> s) : value_(std::move(s)) {}

  bool missing() const { return !value_; }
  // The text, or empty when missing.
  const std::string& piece() const;

 private:
  std::optional<std::string> value_;
};

class CustomAnalytics {
 public:
  // Cached consent answer; -1 until first read.
  static int ConsentValue;

  // Event "level_started_" + level + "_" + levelNo, level sent as given (spaces kept).
  static void logLevelStarted(OptText level, OptText levelNo);
  // The level's spaces become underscores; world is not part of the event.
  static void logLevelStarted(OptText world, OptText level, OptText levelNo);
  static void logLevelFailed(OptText level, OptText levelNo);
  static void logLevelFailed(OptText world, OptText level, OptText levelNo);
  static void logLevelCompleted(OptText level, OptText levelNo);
  static void logLevelCompleted(OptText world, OptText level, OptText levelNo);
  // Event "Open_" + level, sent as given.
  static void logNotificationOpened(OptText level);
  // The event name with its spaces as underscores.
  static void logDesignEvent(OptText eventName);

  // The stored "ConsentValue" (default 0). Values of 1 or less are read again on
  // every call; 2 or more are read once and served from ConsentValue after that.
  static int getConsentValue();

  CustomAnalytics() = delete;
};

// The facade's static operations and field, the messaging component and the
// push-messaging client's settings.
void RegisterAnalyticsTypes(engine::Registry& r);

}  // namespace ironvale
