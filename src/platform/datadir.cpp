/*
 * Finds shipped files by trying the current directory and then one data directory. That directory
 * is worked out anew on each call unless an override has been set.
 */
#include "platform/datadir.h"

#include <filesystem>
#include <system_error>

#include "platform/filesystem.h"

namespace platform {

namespace {

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

std::string& DataDirectoryOverride() {
  static std::string directory;
  return directory;
}

// Gives the path as the file system resolves it, or "" when there is none or it names a directory.
std::string FoundIn(const std::string& path) {
  const std::string found = Fs().Resolve(path);
  return found.empty() || Fs().IsDirectory(found) ? std::string() : found;
}

}  // namespace

void SetProgramDataDirectory(std::string directory) {
  DataDirectoryOverride() = std::move(directory);
}

std::string FindShippedFile(const std::string& name) {
  const std::string here = FoundIn(name);
  return here.empty() ? FoundIn(ProgramDataDirectory() + "/" + name) : here;
}

std::string ProgramDataDirectory() {
  if (!DataDirectoryOverride().empty()) return DataDirectoryOverride();
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    // Two levels up from the executable: /opt/x/bin/prog leads to /opt/x/share/wortlux.
    const std::filesystem::path beside = program.parent_path().parent_path() / "share/wortlux";
    if (IsDirectory(beside)) return beside.string();
  }
  if (IsDirectory(WORTLUX_BUILD_DATA_DIR)) return WORTLUX_BUILD_DATA_DIR;
  // The last resort is returned without checking that it exists.
  return WORTLUX_INSTALL_DATA_DIR;
}

}  // namespace platform
