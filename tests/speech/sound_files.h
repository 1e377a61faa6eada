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

// A 16-bit .VOC as sox writes it: one block of type 9 whose length counts the samples'
// bytes + 4 (8 bytes short of its own 12 format bytes and the samples), then the end block.
inline std::vector<std::uint8_t> SoxVoc16(std::uint32_t rate, int channels,
                                          const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> file;
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::string signature = "Creative Voice File\x1A";
  file.assign(signature.begin(), signature.end());
  put(26, 2);
  put(0x010A, 2);
  put(0x1129, 2);
  put(9, 1);
  put(static_cast<std::uint32_t>((samples.size() + 2) * 2), 3);
  put(rate, 4);
  put(16, 1);
  put(static_cast<std::uint32_t>(channels), 1);
  put(4, 2);  // 16-bit signed PCM
  put(0, 4);
  for (const std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
  put(0, 1);
  return file;
}

inline platform::PcmSound ReadWav(const std::filesystem::path& path) {
  platform::PcmSound sound;
  std::string reason;
  EXPECT_TRUE(platform::DecodeWav(ReadBytes(path), sound, reason)) << path << ": " << reason;
  return sound;
}

}  // namespace speechtest
