// Every file of every fuzz corpus through its target: the seeds keep the targets honest in the
// ordinary build, and each finding a fuzzer made is kept in its corpus as a regression input
// (named regress-*).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

const std::vector<NamedTarget>& AllTargets() {
  static const std::vector<NamedTarget> targets = {
      {"store", &StoreFile}, {"scene", &SceneFile}, {"scenario", &ScenarioText},
      {"decrypt", &Decrypt}, {"picture", &Picture}, {"push", &PushData},
      {"model", &GltfModel},
  };
  return targets;
}

namespace {

std::filesystem::path CorpusDir(const std::string& target) {
  return SourceContent() / "tests" / "fuzz" / "corpus" / target;
}

std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(CorpusDir(target)))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusReplay : public testing::TestWithParam<NamedTarget> {};

TEST_P(CorpusReplay, EveryInputHoldsUp) {
  const NamedTarget& t = GetParam();
  const auto files = CorpusFiles(t.name);
  // Real content, a minimal form and a damaged form at the least.
  EXPECT_GE(files.size(), 3u) << t.name;
  for (const auto& file : files) {
    const std::string bytes = ReadFile(file);
    const std::string problem = t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(problem, "") << t.name << ": " << file.filename().string();
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(AllTargets()),
                         [](const testing::TestParamInfo<NamedTarget>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fuzz
