#include "platform/datadir.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

std::string ProgramDataDirectory() {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    const std::filesystem::path beside = program.parent_path().parent_path() / "share/wortlux";
    if (IsDirectory(beside)) return beside.string();
  }
  if (IsDirectory(WORTLUX_BUILD_DATA_DIR)) return WORTLUX_BUILD_DATA_DIR;
  return WORTLUX_INSTALL_DATA_DIR;
}

}  // namespace platform
