// Files of the speech tests: raw bytes in and out, and the sounds the WAV sink wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/wavfile.h"

namespace speechtest {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline platform::PcmSound ReadWav(const std::filesystem::path& path) {
  platform::PcmSound sound;
  std::string reason;
  EXPECT_TRUE(platform::DecodeWav(ReadBytes(path), sound, reason)) << path << ": " << reason;
  return sound;
}

}  // namespace speechtest
