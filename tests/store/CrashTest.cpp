// A process killed in the middle of a save: the store must load as exactly the generation before
// the save or the one it wrote, never a mix, never empty when a generation existed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;

const Content kGen1 = {{"gen", Val::Int(1)}, {"name", Val::Str("first")}};
const Content kGen2 = {{"gen", Val::Int(2)}, {"name", Val::Str("second")}, {"x", Val::Float(1.5f)}};
const Content kNew = {{"gen", Val::Int(3)}, {"blob", Val::Str(std::string(20000, '\n'))}};

// What is on disk when the save starts.
enum class Before { Nothing, OneGeneration, TwoGenerations, AfterInterruptedSave };

// Returns the generation a store loads from this state.
Content Prepare(const fs::path& file, Before before) {
  if (before == Before::Nothing) return {};
  SaveContent(file, kGen1);
  if (before == Before::OneGeneration) return kGen1;
  SaveContent(file, kGen2);
  // A save killed between its renames leaves the last generation only as the backup.
  if (before == Before::AfterInterruptedSave) fs::rename(file, Suffixed(file, ".bak"));
  return kGen2;
}

// In a child: load, change to kNew, save, with SIGKILL at call killAt of the save.
int SaveInChild(const fs::path& file, int killAt, bool midWrite) {
  pid_t pid = fork();
  if (pid == 0) {
    engine::log::SetEcho(false);
    FaultyFileOps ops;
    ops.armed = false;
    SettingsStore store(file, ops);
    store.Load();
    store.DeleteAll();
    Apply(store, kNew);
    ops.armed = true;
    ops.killAt = killAt;
    ops.killMidWrite = midWrite;
    _exit(store.Save() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(SettingsStoreCrash, KilledAtEveryStepOfASave) {
  for (Before before : {Before::Nothing, Before::OneGeneration, Before::TwoGenerations,
                        Before::AfterInterruptedSave}) {
    // The calls a clean save makes from this state.
    std::vector<FaultyFileOps::Call> calls;
    int finalRename = -1;
    {
      TempDir dir;
      const fs::path file = dir.Path() / "settings.ivs";
      Prepare(file, before);
      FaultyFileOps ops;
      ops.armed = false;
      SettingsStore store(file, ops);
      store.Load();
      Apply(store, kNew);
      ops.armed = true;
      ASSERT_TRUE(store.Save());
      calls = ops.calls;
      for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].op == Op::Rename && calls[i].path == store.TempFile().string())
          finalRename = static_cast<int>(i);
      ASSERT_GE(finalRename, 0);
    }

    const int steps = static_cast<int>(calls.size());
    for (int k = 0; k <= steps; ++k) {
      for (bool midWrite : {false, true}) {
        if (midWrite && (k == steps || calls[k].op != Op::Write)) continue;
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(before)) + ", killed " +
                     (midWrite ? "half-way through" : "before") + " call " + std::to_string(k) +
                     (k < steps ? std::string(" (") + OpName(calls[k].op) + ")" : " (none)"));
        TempDir dir;
        const fs::path file = dir.Path() / "settings.ivs";
        const Content old = Prepare(file, before);

        const int status = SaveInChild(file, k, midWrite);
        if (k < steps) {
          ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        // Until the temp file takes the file's place the old generation loads, after it the new.
        const Content& expected = k > finalRename ? kNew : old;
        LogCapture log;
        SettingsStore store(file);
        store.Load();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        ASSERT_EQ(Snapshot(store), expected);
        EXPECT_FALSE(fs::exists(store.TempFile()));

        // The next save works from there and keeps what was loaded as its backup.
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
        Content next = expected;
        next["after"] = Val::Int(1);
        EXPECT_EQ(LoadAlone(file), next);
        if (!expected.empty()) {
          EXPECT_EQ(LoadAlone(store.BackupFile()), expected);
        }
      }
    }
  }
}

// Generation g's contents, the same in the saving child and the checking parent.
Content GenerationContent(int gen) {
  if (gen == 0) return {};
  std::mt19937 rng(static_cast<uint32_t>(gen));
  Content c;
  c["gen"] = Val::Int(gen);
  const int n = static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) {
    const std::string key = "k" + std::to_string(rng() % 16);
    switch (rng() % 3) {
      case 0:
        c[key] = Val::Int(static_cast<int>(rng()));
        break;
      case 1:
        c[key] = Val::Float(FromBits(static_cast<uint32_t>(rng())));
        break;
      default:
        c[key] = Val::Str(RandomBytes(rng, rng() % 3000));
        break;
    }
  }
  return c;
}

// A child saving generation after generation, reporting each finished one through a pipe, is
// killed at a random moment, a thousand times over one data folder; every time, the store must
// load as the last generation it reported or the one after it (finished, but killed before it
// could report it). Half the kills come from the parent at whatever point the child has reached
// (a real race); the other half the child deals itself at a random file call of its saves, or a
// random byte into a write, so every step of a save is hit many times. Nothing waits on a clock.
TEST(SettingsStoreCrash, KilledAtRandomMomentsWhileSavingInALoop) {
  constexpr int kRounds = 1000;
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  engine::RandomGenerator rng(4242);
  int loaded = 0;
  int survived = 0;
  int selfKills = 0;
  for (int round = 0; round < kRounds; ++round) {
    const bool selfKill = round % 2 == 1;
    // Drawn here so the child and the record below agree on them.
    const int killAt = rng.Range(0, 40);
    const size_t cutAt = static_cast<size_t>(rng.Range(0, 4000));
    const bool midWrite = rng.Range(0, 2) == 1;
    const int reportsFirst = rng.Range(0, 3);
    const int spin = rng.Range(0, 1 << 16);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      engine::log::SetEcho(false);
      close(fds[0]);
      FaultyFileOps ops;
      ops.armed = selfKill;
      ops.killAt = killAt;
      ops.killMidWrite = midWrite;
      ops.killAfterBytes = cutAt;
      SettingsStore store(file, ops);
      store.Load();
      for (int gen = store.GetInt("gen") + 1; gen < INT_MAX; ++gen) {
        store.DeleteAll();
        Apply(store, GenerationContent(gen));
        if (!store.Save()) _exit(3);
        if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
      }
      _exit(0);
    }
    close(fds[1]);
    int reported = loaded;
    if (!selfKill) {
      // Most rounds let the child finish a save or two first; a quarter kill it anywhere,
      // loading included.
      for (int r = 0; r < (round % 4 == 0 ? 0 : reportsFirst); ++r)
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
      // A few microseconds more or less, so the kill lands anywhere inside the next save.
      for (int i = 0; i < spin; ++i) asm volatile("");
      kill(pid, SIGKILL);
    } else {
      ++selfKills;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": status " << status;
    int gen = 0;
    while (read(fds[0], &gen, sizeof gen) == static_cast<ssize_t>(sizeof gen)) reported = gen;
    close(fds[0]);

    const int failuresBefore = FailureCount();
    LogCapture log;
    SettingsStore store(file);
    store.Load();
    ASSERT_TRUE(log.Errors().empty()) << "round " << round << ": " << log.Errors()[0];
    const int got = store.GetInt("gen");
    ASSERT_TRUE(got == reported || got == reported + 1)
        << "round " << round << ": loaded generation " << got << ", last reported " << reported;
    ASSERT_EQ(Snapshot(store), GenerationContent(got)) << "round " << round;
    EXPECT_FALSE(fs::exists(store.TempFile())) << "round " << round;
    loaded = got;
    if (FailureCount() == failuresBefore) ++survived;
  }
  std::printf("figure: crash kills survived: %d of %d (%d by the parent, %d at a file call)\n",
              survived, kRounds, kRounds - selfKills, selfKills);
  EXPECT_EQ(survived, kRounds);
  // The kills must not all land before the first save.
  EXPECT_GE(loaded, kRounds / 2);
}

}  // namespace
