#pragma once
// Links the game hands to the system's link handler (the ads' store links, links in
// push notification data). Only plain http and https links pass, and an accepted
// link is given to the handler program directly as its one argument, with the
// characters a shell acts on percent-encoded: no shell of ours sees it, and a
// handler that is itself a script (xdg-open) and quotes it badly still finds
// nothing to run.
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

// The text handed to the handler for an accepted link: the characters of RFC 3986's
// sub-delimiters that mean something to a shell ($ ' ( ) ; ! *) percent-encoded
// (%24 %27 %28 %29 %3B %21 %2A), everything else as given, so "&", "=", "+" and
// "," of a query and the link's own %XX escapes stay as they are. Applying it
// twice changes nothing.
std::string LinkForHandler(std::string_view url);

// The program started for an accepted link; "xdg-open" (looked up on PATH) unless
// set. Tests point it at a recorder.
void SetLinkHandlerProgram(std::string program);
std::string LinkHandlerProgram();

// Starts LinkHandlerProgram() with argv {program, LinkForHandler(url)}
// (posix_spawnp, no shell).
// False, with `error` set, when the program cannot be started. Finished handlers are
// reaped at the next launch and by WaitForLinkHandlers, so none is left a zombie.
bool LaunchLinkHandler(const std::string& url, std::string& error);

// Waits for every handler started so far to exit (tests).
void WaitForLinkHandlers();

}  // namespace engine
