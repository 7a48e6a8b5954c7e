/*
 * Hands the arguments, the executable's path and the SDL window opener to RunIronvale and exits
 * with its result.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/backend/SdlWindow.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link, argv[0] is resolved against the working folder.
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  return ironvale::RunIronvale(args, exe, engine::backend::OpenSdlWindow);
}
