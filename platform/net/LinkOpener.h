#pragma once
// Links the game hands to the system's link handler (the ads' store links, links in
// push notification data). Only plain http and https links pass, and an accepted
// link is given to the handler program directly as its one argument: no shell ever
// sees it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Longest link handed on; notification data can carry anything.
constexpr size_t kMaxLinkBytes = 2048;

// Empty when `url` may be opened, else why not (the reason does not repeat the
// link). Accepted: "http://" or "https://" (any case) and a host, at most
// kMaxLinkBytes, made only of the characters a link may hold (letters, digits and
// -._~:/?#[]@!$&'()*+,;=%). Refused, among others: other schemes (javascript:,
// file:, data:, intent:, market:), spaces and control characters, quotes, angle
// brackets, backslashes, bytes above ASCII, a leading '-'.
std::string LinkRefusal(std::string_view url);

// The program started for an accepted link; "xdg-open" (looked up on PATH) unless
// set. Tests point it at a recorder.
void SetLinkHandlerProgram(std::string program);
std::string LinkHandlerProgram();

// Starts LinkHandlerProgram() with argv {program, url} (posix_spawnp, no shell).
// False, with `error` set, when the program cannot be started. Finished handlers are
// reaped at the next launch and by WaitForLinkHandlers, so none is left a zombie.
bool LaunchLinkHandler(const std::string& url, std::string& error);

// Waits for every handler started so far to exit (tests).
void WaitForLinkHandlers();

}  // namespace engine
