/*
 * Builds event names from short texts, sends them to the analytics client and echoes them to the
 * log. Each logging operation does its work inside Guarded, which turns an exception into one log
 * line. Underscored throws on a missing text before Send is reached, so such a call leaves no
 * event behind. Consent is separate from this path: a static value cached over PlayerPrefs, with
 * its own error handling.
 */
#include "monetization/CustomAnalytics.h"

#include <stdexcept>

#include "monetization/MessagingInitial.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/sdk/AnalyticsClient.h"
#include "platform/sdk/PushMessaging.h"
#include "state/Keys.h"

namespace ironvale {

const std::string& OptText::piece() const {
  // A static is needed because the function returns a reference; a local empty string would be
  // gone by the time the caller read it. A reference to a held text is valid only as long as its
  // OptText.
  static const std::string empty;
  return value_ ? *value_ : empty;
}

int CustomAnalytics::ConsentValue = -1;

namespace {

void Line(const std::string& text) { engine::Debug::Log(text); }

void Send(const std::string& eventName) { engine::sdk::Analytics::LogEvent(eventName); }

// Spaces to underscores, for the operations that clean their text. A missing
// text cannot be cleaned: that ends the operation before anything is sent.
std::string Underscored(const OptText& text, const char* what) {
  // Guarded catches this, so the log line ends in, for example, "level is missing".
  if (text.missing()) throw std::invalid_argument(std::string(what) + " is missing");
  // Works on a copy, leaving the argument unchanged for later log lines. Spaces are replaced one
  // for one, so two in a row give two underscores.
  std::string s = text.piece();
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

void ReportFailure(const char* what) noexcept {
  // The function is noexcept, so an exception from building or writing the line would end the
  // program if it got past this block.
  try {
    Line(std::string("Analytics: Error in Analytics: ") + what);
  } catch (...) {
    // Even the log may fail; the caller still must not see it.
  }
}

// Runs one facade operation; nothing it raises reaches the caller.
template <class F>
void Guarded(F&& body) noexcept {
  // Standard exceptions carry a text worth logging; anything else thrown has none, hence the
  // second handler with a fixed message. The body runs before Guarded returns, so lambdas may
  // capture the caller's parameters by reference.
  try {
    body();
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("unknown error");
  }
}

}  // namespace

// Uses piece() throughout, so a missing text does not fail: "Spin" and "GO" send
// "level_started_Spin_GO", and a missing level sends "level_started__GO".
void CustomAnalytics::logLevelStarted(OptText level, OptText levelNo) {
  Guarded([&] {
    const std::string& l = level.piece();
    const std::string& n = levelNo.piece();
    Line("level  " + l);
    Send("level_started_" + l + "_" + n);
    Line("Analytics: level_started" + l + "_" + n);
    Line("Analytics: logLevelStarted:" + l + ":" + n);
  });
}

// Unlike the two-text overload, this one cleans the level: "Ice Cave" and "3" send
// "level_started_Ice_Cave_3". A missing level sends nothing, while a missing levelNo only leaves
// the name ending in an underscore.
void CustomAnalytics::logLevelStarted(OptText /*world*/, OptText level, OptText levelNo) {
  Guarded([&] {
    const std::string l = Underscored(level, "level");
    const std::string& n = levelNo.piece();
    Send("level_started_" + l + "_" + n);
    Line("Analytics: level_started" + l + "_" + n);
  });
}

void CustomAnalytics::logLevelFailed(OptText level, OptText levelNo) {
  Guarded([&] {
    // The whole name is built before Send, so a missing level throws while nothing has gone out
    // yet.
    const std::string name = "level_failed_" + Underscored(level, "level") + "_" + levelNo.piece();
    Send(name);
    Line("Analytics: " + name);
  });
}

void CustomAnalytics::logLevelFailed(OptText world, OptText level, OptText levelNo) {
  Guarded([&] {
    const std::string l = Underscored(level, "level");
    const std::string& n = levelNo.piece();
    const std::string name = "level_failed_" + l + "_" + n;
    Send(name);
    Line("Analytics: " + name);
    // world appears only in this log line; the event is the same as from the two-text overload.
    Line("Analytics: logLevelFailed:" + world.piece() + ":" + l + ":" + n);
  });
}

void CustomAnalytics::logLevelCompleted(OptText level, OptText levelNo) {
  Guarded([&] {
    const std::string name =
        "level_completed_" + Underscored(level, "level") + "_" + levelNo.piece();
    Send(name);
    Line("Analytics: " + name);
  });
}

void CustomAnalytics::logLevelCompleted(OptText /*world*/, OptText level, OptText levelNo) {
  // Needs no Guarded of its own, since the overload it forwards to has one. Both therefore send
  // the same event for the same level and number.
  logLevelCompleted(std::move(level), std::move(levelNo));
}

void CustomAnalytics::logNotificationOpened(OptText level) {
  Guarded([&] {
    const std::string& l = level.piece();
    Line("level  " + l);
    Send("Open_" + l);
    Line("Analytics: Open_" + l);
  });
}

// The caller supplies the whole name, as no prefix is added; a missing name sends nothing.
void CustomAnalytics::logDesignEvent(OptText eventName) {
  Guarded([&] {
    const std::string name = Underscored(eventName, "eventName");
    Send(name);
    Line("Analytics: " + name);
  });
}

int CustomAnalytics::getConsentValue() {
  // A stored 1 is fetched on each call, so a later change to 2 is noticed. Once 2 is cached, a
  // change in the store goes unseen until ConsentValue is set back to 1 or less.
  if (ConsentValue <= 1) {
    try {
      ConsentValue = engine::PlayerPrefs::GetInt(keys::ConsentValue, 0);
    } catch (const std::exception& e) {
      // No store to read (no running engine): answer the default without caching it.
      ReportFailure(e.what());
      // The failed read assigned nothing, so this is the last value read, 0 or 1, or the initial
      // -1, which is answered as 0.
      return ConsentValue < 0 ? 0 : ConsentValue;
    }
  }
  return ConsentValue;
}

void RegisterAnalyticsTypes(engine::Registry& r) {
  using CA = CustomAnalytics;
  // Scenario and tool entry points: texts in, never missing.
  using S = std::string;
  // The unary plus turns a lambda without captures into a plain function pointer. Overloads are
  // registered under one name and differ in their number of texts.
  r.StaticOp(
      "CustomAnalytics.logLevelStarted",
      +[](S level, S levelNo) { CA::logLevelStarted(level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logLevelStarted",
      +[](S world, S level, S levelNo) { CA::logLevelStarted(world, level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logLevelFailed",
      +[](S level, S levelNo) { CA::logLevelFailed(level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logLevelFailed",
      +[](S world, S level, S levelNo) { CA::logLevelFailed(world, level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logLevelCompleted",
      +[](S level, S levelNo) { CA::logLevelCompleted(level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logLevelCompleted",
      +[](S world, S level, S levelNo) { CA::logLevelCompleted(world, level, levelNo); });
  r.StaticOp(
      "CustomAnalytics.logNotificationOpened", +[](S level) { CA::logNotificationOpened(level); });
  r.StaticOp(
      "CustomAnalytics.logDesignEvent", +[](S eventName) { CA::logDesignEvent(eventName); });
  // The result is dropped, but the call still refreshes ConsentValue, which is registered as a
  // field below.
  r.StaticOp(
      "CustomAnalytics.getConsentValue", +[] { (void)CA::getConsentValue(); });
  r.StaticField("CustomAnalytics.ConsentValue", &CA::ConsentValue);

  r.Component<MessagingInitial>("MessagingInitial");
  engine::sdk::RegisterPushMessagingTypes(r);
}

}  // namespace ironvale
