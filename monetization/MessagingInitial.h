#pragma once
// Starts the push-messaging client and reports notification events through the
// analytics facade. No editor fields; put it on any object of the first scene.
#include <string>

#include "platform/Component.h"

namespace engine::sdk {
struct PushMessage;
enum class DependencyStatus;
}  // namespace engine::sdk

namespace ironvale {

class MessagingInitial : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  // Handlers of the client's notifications. They touch nothing but the analytics
  // facade and the link opener, as the client may call them at any point of a frame.
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::sdk::PushMessage& message);

 private:
  void OnDependenciesChecked(engine::sdk::DependencyStatus status);

  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};

}  // namespace ironvale
