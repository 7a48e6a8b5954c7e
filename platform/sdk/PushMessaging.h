#pragma once
// The push-messaging client: a dependency check, the registration-token
// notification and the message notification.
//
// Desktop and headless runs have no push service; messages and tokens are fed in
// by the scenario runner, tools or tests through Deliver / DeliverToken, on the
// main thread, and reach the subscribed handlers at once. A message that finds no
// message handler waits (up to kHeldMessages, oldest dropped first) and goes to
// the handlers at the start of the first update step after one subscribed (at
// once without a running engine), as a device client keeps the notification
// that opened the app until the game listens. The dependency check
// always completes in a later frame than the one that asked, like the device
// service it stands in for.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Registry;
}

namespace engine::sdk {

enum class DependencyStatus { Available, Unavailable };
const char* DependencyStatusName(DependencyStatus s);

struct PushMessage {
  std::string From;
  // Data key -> value, in the order the message carried them.
  std::vector<std::pair<std::string, std::string>> Data;
  // True when the player opened the game by tapping the notification in the tray.
  bool NotificationOpened = false;
};

class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  using CheckDone = std::function<void(DependencyStatus)>;

  // Checks (and on a device repairs) the client's platform dependencies. `done`
  // runs at the start of the frame-update step of a later frame of the running
  // engine, with the configured result. Without a running engine it never runs.
  static void CheckAndFixDependenciesAsync(CheckDone done);
  // The result later checks report; Available unless changed.
  static void SetDependencyStatus(DependencyStatus status);
  static DependencyStatus dependencyStatus();

  // Subscriptions return an id for Unsubscribe (0 is never used).
  static int SubscribeTokenReceived(TokenHandler handler);
  static int SubscribeMessageReceived(MessageHandler handler);
  static void Unsubscribe(int id);
  static size_t SubscriberCount();
  static constexpr size_t kHeldMessages = 8;
  static size_t HeldCount();

  // Feeds a message to the subscribed handlers, in subscription order, or holds it.
  static void Deliver(const PushMessage& message);
  static void Deliver(const std::string& from, bool opened,
                      std::vector<std::pair<std::string, std::string>> data);
  // Values only (the scenario form "push FROM opened|received VALUE..."): keyed "0", "1", ...
  static void DeliverValues(const std::string& from, bool opened, std::vector<std::string> values);
  static void DeliverToken(const std::string& token);

  // Drops every subscription, held message and pending check, status back to
  // Available (tests).
  static void Reset();
};

// "PushMessaging.dependencyStatus" ("Available" / "Unavailable") for scenarios.
void RegisterPushMessagingTypes(Registry& r);

}  // namespace engine::sdk
