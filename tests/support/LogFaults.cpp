/*
 * Sorts a captured log's error lines by fixed opening words, so that what is left are the lines a
 * test should treat as faults.
 */
#include "tests/support/LogFaults.h"

#include <algorithm>
#include <string_view>

namespace testing_support {

bool IsMessagingDeveloperLine(const std::string& line) {
  // Only the start of the line counts: the same words further in still leave the line a fault.
  for (std::string_view start : {"Push messaging is ready", "Received a new message from: ",
                                 "Received a new message Data Value: ",
                                 "Received Registration Token: "})
    if (line.starts_with(start)) return true;
  return false;
}

std::vector<std::string> Faults(const engine::LogCapture& log) {
  std::vector<std::string> out = log.Errors();
  std::erase_if(out, IsMessagingDeveloperLine);
  return out;
}

}  // namespace testing_support
