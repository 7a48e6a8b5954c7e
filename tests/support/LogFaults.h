#pragma once
// The error lines of a captured log that tell of a fault. The push-messaging
// component writes its developer lines (readiness, messages received) at error
// level by design; a test that wants "no error line" means none of the others.
#include <string>
#include <vector>

#include "platform/Log.h"

namespace testing_support {

bool IsMessagingDeveloperLine(const std::string& line);
std::vector<std::string> Faults(const engine::LogCapture& log);

}  // namespace testing_support
