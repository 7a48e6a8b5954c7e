/*
 * Decides whether a link may be opened, escapes it and starts the handler program on it.
 * LaunchLinkHandler escapes but does not repeat the check, so its caller runs LinkRefusal or
 * IsSafeLink first. The program name and the ids of started processes live in one record behind a
 * mutex, and each launch first collects the handlers that have exited.
 */
#include "platform/net/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/EngineTypes.h"

extern char** environ;

namespace engine {

namespace {

// Only `s` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// RFC 3986's unreserved and reserved characters, and '%' for escapes.
bool IsLinkCharacter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the string's terminating zero, hence the separate test for it.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

struct Launches {
  std::mutex mutex;
  std::string program = "xdg-open";
  std::vector<pid_t> running;
};
Launches& State() {
  static Launches s;
  return s;
}

// Collects handlers that have exited, without waiting. Caller holds the mutex.
void ReapFinished(Launches& s) {
  std::erase_if(s.running, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running, so the pid stays; ECHILD means there is no such child
    // left to wait for.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace

std::string LinkRefusal(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxLinkBytes)
    return "the link is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return "the link has control characters";
    if (c == ' ') return "the link has spaces";
    if (c >= 0x80) return "the link has characters outside ASCII (they must be percent-encoded)";
    if (!IsLinkCharacter(c)) return "the link has characters a link cannot hold";
  }
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http and https links are opened";
  if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
    return "the link has no host";
  return {};
}

bool IsSafeLink(const std::string& url) { return LinkRefusal(url).empty(); }

std::string LinkForHandler(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size() + 16);
  for (const char c : url) {
    // A quote, 0x27, becomes "%27". '%' itself is not in the set, which keeps existing escapes
    // intact and makes a second pass harmless.
    if (std::strchr("$'();!*", c) && c != '\0') {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

void SetLinkHandlerProgram(std::string program) {
  std::lock_guard lock(State().mutex);
  State().program = std::move(program);
}

std::string LinkHandlerProgram() {
  std::lock_guard lock(State().mutex);
  return State().program;
}

bool LaunchLinkHandler(const std::string& url, std::string& error) {
  Launches& s = State();
  std::lock_guard lock(s.mutex);
  ReapFinished(s);
  // argv needs writable strings, so these local copies back its pointers during the spawn.
  std::string program = s.program;
  std::string arg = LinkForHandler(url);
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc is used and not errno.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  s.running.push_back(pid);
  return true;
}

void WaitForLinkHandlers() {
  Launches& s = State();
  std::lock_guard lock(s.mutex);
  for (pid_t pid : s.running) {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other failure moves on to the
    // next pid. The mutex stays held, so launches block meanwhile.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  s.running.clear();
}

}  // namespace engine
