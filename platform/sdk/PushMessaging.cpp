#include "platform/sdk/PushMessaging.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace engine::sdk {
namespace {

// How much of a failing handler's message is shown.
constexpr size_t kShownFailure = 300;

struct Subscriber {
  int id = 0;
  PushMessaging::TokenHandler onToken;
  PushMessaging::MessageHandler onMessage;
};

struct PushState {
  DependencyStatus status = DependencyStatus::Available;
  std::vector<Subscriber> subscribers;
  int nextId = 1;
  unsigned generation = 0;
  // Messages that came while nothing listened (the launch notification arrives
  // before the first scene has subscribed, a message between two scenes finds
  // neither), kept for the next message handler, oldest first.
  std::vector<PushMessage> held;  // bumped by Reset, so checks asked before it never complete
};

PushState& State() {
  static PushState s;
  return s;
}

bool AnyMessageHandler() {
  return std::any_of(State().subscribers.begin(), State().subscribers.end(),
                     [](const Subscriber& s) { return bool(s.onMessage); });
}

// Hands the waiting messages, oldest first, to the message handlers there are.
void DeliverHeld() {
  if (State().held.empty() || !AnyMessageHandler()) return;
  std::vector<PushMessage> held;
  held.swap(State().held);
  for (const PushMessage& m : held) PushMessaging::Deliver(m);
}

// Completes dependency checks in a frame after the one that asked for them, then
// hands on the messages that waited for a handler.
class PushMessagingModule final : public EngineModule {
 public:
  void OnInstalled(Engine& e) override { engine_ = &e; }
  void Queue(PushMessaging::CheckDone done) {
    pending_.push_back({engine_->time().frameCount, State().generation, std::move(done)});
  }
  void BeforeUpdate() override {
    RunChecks();
    DeliverHeld();
  }

 private:
  void RunChecks() {
    if (pending_.empty()) return;
    const int frame = engine_->time().frameCount;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [frame](const Pending& p) { return p.frame >= frame; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) {
      if (p.generation != State().generation) continue;
      try {
        p.done(State().status);
      } catch (const std::exception& ex) {
        log::Error("Push messaging: dependency check handler failed: " +
                   log::Quoted(ex.what(), kShownFailure));
      } catch (...) {
        log::Error("Push messaging: dependency check handler failed");
      }
    }
  }

  struct Pending {
    int frame;
    unsigned generation;
    PushMessaging::CheckDone done;
  };
  Engine* engine_ = nullptr;
  std::vector<Pending> pending_;
};

// Calls every live subscriber of one kind. A handler may unsubscribe itself or
// others; those removed meanwhile are skipped. A failing handler does not stop the rest.
template <class Pick>
void Notify(Pick&& call) {
  std::vector<int> ids;
  for (auto& s : State().subscribers) ids.push_back(s.id);
  for (int id : ids) {
    auto& subs = State().subscribers;
    auto it =
        std::find_if(subs.begin(), subs.end(), [id](const Subscriber& s) { return s.id == id; });
    if (it == subs.end()) continue;
    Subscriber copy = *it;  // the handler may erase its own entry
    try {
      call(copy);
    } catch (const std::exception& ex) {
      // The failure may quote the message's values: escaped and cut like them.
      log::Error("Push messaging: handler failed: " + log::Quoted(ex.what(), kShownFailure));
    } catch (...) {
      log::Error("Push messaging: handler failed");
    }
  }
}

}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  return s == DependencyStatus::Available ? "Available" : "Unavailable";
}

void PushMessaging::CheckAndFixDependenciesAsync(CheckDone done) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) {
    log::Error("Push messaging: no running engine, dependency check not started");
    return;
  }
  auto* module = e->GetModule<PushMessagingModule>();
  if (!module) module = e->AddModule(std::make_unique<PushMessagingModule>());
  module->Queue(std::move(done));
}

void PushMessaging::SetDependencyStatus(DependencyStatus status) { State().status = status; }
DependencyStatus PushMessaging::dependencyStatus() { return State().status; }

int PushMessaging::SubscribeTokenReceived(TokenHandler handler) {
  Subscriber s;
  s.id = State().nextId++;
  s.onToken = std::move(handler);
  State().subscribers.push_back(std::move(s));
  return State().subscribers.back().id;
}

int PushMessaging::SubscribeMessageReceived(MessageHandler handler) {
  Subscriber s;
  s.id = State().nextId++;
  s.onMessage = std::move(handler);
  State().subscribers.push_back(std::move(s));
  const int id = State().subscribers.back().id;
  // Waiting messages go out at the start of the next update step, once the
  // subscriber has finished setting up; with no running engine, at once.
  if (Engine* e = Engine::CurrentOrNull()) {
    if (!e->GetModule<PushMessagingModule>()) e->AddModule(std::make_unique<PushMessagingModule>());
  } else {
    DeliverHeld();
  }
  return id;
}

void PushMessaging::Unsubscribe(int id) {
  auto& subs = State().subscribers;
  std::erase_if(subs, [id](const Subscriber& s) { return s.id == id; });
}

size_t PushMessaging::SubscriberCount() { return State().subscribers.size(); }
size_t PushMessaging::HeldCount() { return State().held.size(); }

void PushMessaging::Deliver(const PushMessage& message) {
  if (!AnyMessageHandler()) {
    std::vector<PushMessage>& held = State().held;
    if (held.size() >= PushMessaging::kHeldMessages) {
      held.erase(held.begin());
      log::Info("Push messaging: oldest waiting message dropped");
    }
    held.push_back(message);
    log::Info("Push messaging: message kept until something subscribes");
    return;
  }
  Notify([&](Subscriber& s) {
    if (s.onMessage) s.onMessage(message);
  });
}

void PushMessaging::Deliver(const std::string& from, bool opened,
                            std::vector<std::pair<std::string, std::string>> data) {
  PushMessage m;
  m.From = from;
  m.Data = std::move(data);
  m.NotificationOpened = opened;
  Deliver(m);
}

void PushMessaging::DeliverValues(const std::string& from, bool opened,
                                  std::vector<std::string> values) {
  std::vector<std::pair<std::string, std::string>> data;
  for (size_t i = 0; i < values.size(); ++i)
    data.emplace_back(std::to_string(i), std::move(values[i]));
  Deliver(from, opened, std::move(data));
}

void PushMessaging::DeliverToken(const std::string& token) {
  // The token is a credential of this install: it is handed on, never logged.
  const bool any = std::any_of(State().subscribers.begin(), State().subscribers.end(),
                               [](const Subscriber& s) { return bool(s.onToken); });
  if (!any) {
    log::Info("Push messaging: registration token ignored, nothing subscribed");
    return;
  }
  Notify([&](Subscriber& s) {
    if (s.onToken) s.onToken(token);
  });
}

void PushMessaging::Reset() {
  PushState& s = State();
  s.subscribers.clear();
  s.held.clear();
  s.status = DependencyStatus::Available;
  s.generation++;
}

void RegisterPushMessagingTypes(Registry& r) {
  r.Enum<DependencyStatus>(
      "PushMessaging.DependencyStatus",
      {{"Available", DependencyStatus::Available}, {"Unavailable", DependencyStatus::Unavailable}});
  r.StaticProperty(
      "PushMessaging.dependencyStatus",
      [] { return FieldTraits<DependencyStatus>::ToJson(PushMessaging::dependencyStatus()); },
      [](const Json& j) {
        DependencyStatus s = PushMessaging::dependencyStatus();
        FieldTraits<DependencyStatus>::FromJson(j, s, nullptr);
        PushMessaging::SetDependencyStatus(s);
      });
}

}  // namespace engine::sdk
