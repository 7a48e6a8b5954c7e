#include "monetization/MessagingInitial.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "monetization/CustomAnalytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/PushMessaging.h"

namespace ironvale {
namespace {

using engine::sdk::DependencyStatus;
using engine::sdk::PushMessaging;

// Outside text in a log line: control characters shown as \xHH, and a long value
// cut short with its size, so a sender cannot fill the log with one message.
std::string Printable(std::string_view text) {
  constexpr size_t kShown = 256;
  if (text.size() <= kShown) return engine::log::Printable(text);
  return engine::log::Printable(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) +
         " bytes)";
}

// The text form of a message's value collection: the values in order, joined by
// ", " inside brackets, e.g. [https://a.example/, promo].
std::string ValuesText(const engine::sdk::PushMessage& m) {
  std::string out = "[";
  for (size_t i = 0; i < m.Data.size(); ++i) {
    if (i) out += ", ";
    out += Printable(m.Data[i].second);
  }
  return out + "]";
}

}  // namespace

void MessagingInitial::Start() {
  // The check completes in a later frame; by then this component may be gone.
  engine::Ref<MessagingInitial> self(this);
  PushMessaging::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    if (MessagingInitial* m = self.get()) m->OnDependenciesChecked(status);
  });
}

void MessagingInitial::OnDependenciesChecked(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    engine::Debug::LogError(std::string("Push messaging cannot be used: dependencies ") +
                            engine::sdk::DependencyStatusName(status));
    return;
  }
  engine::Ref<MessagingInitial> self(this);
  tokenSubscription_ = PushMessaging::SubscribeTokenReceived([self](const std::string& token) {
    if (MessagingInitial* m = self.get()) m->OnTokenReceived(token);
  });
  messageSubscription_ =
      PushMessaging::SubscribeMessageReceived([self](const engine::sdk::PushMessage& message) {
        if (MessagingInitial* m = self.get()) m->OnMessageReceived(message);
      });
  engine::Debug::LogError("Push messaging is ready");
}

void MessagingInitial::OnTokenReceived(const std::string& /*token*/) {
  // The token identifies this install to the push service: never written anywhere.
  engine::Debug::LogError("Received Registration Token: ");
}

void MessagingInitial::OnMessageReceived(const engine::sdk::PushMessage& message) {
  engine::Debug::LogError("Received a new message from: " + Printable(message.From));
  engine::Debug::LogError("Received a new message Data Value: " + ValuesText(message));
  const bool opened = message.NotificationOpened;
  CustomAnalytics::logNotificationOpened(opened ? "Notification_Opened" : "Notification_Received");
  for (const auto& [key, value] : message.Data) {
    engine::Debug::LogError("Received a new message Data Value: " + Printable(value));
    if (opened) {
      CustomAnalytics::logNotificationOpened("Click");
      // The opener takes http and https links only and refuses the rest with an error line.
      engine::Application::OpenURL(value);
    }
  }
}

void MessagingInitial::OnDestroy() {
  PushMessaging::Unsubscribe(tokenSubscription_);
  PushMessaging::Unsubscribe(messageSubscription_);
  tokenSubscription_ = messageSubscription_ = 0;
}

}  // namespace ironvale
