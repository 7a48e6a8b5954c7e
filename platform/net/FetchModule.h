#pragma once
// Hands finished file fetches over on the main thread: at the start of the frame
// updates, every fetch started in an earlier frame is completed (waiting for its
// worker if need be), so completion comes exactly one frame after the start.
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace engine {

class FileFetch;

class FetchModule : public EngineModule {
 public:
  ~FetchModule() override;
  void OnInstalled(Engine& e) override { engine_ = &e; }
  void BeforeUpdate() override;

  void Add(std::shared_ptr<FileFetch> f, int startFrame);
  size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    std::shared_ptr<FileFetch> fetch;
    int startFrame = 0;
  };
  Engine* engine_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace engine
