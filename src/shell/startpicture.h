// The optional start pictures "QJ.CAP" and "WORTLUX.CAP": a run-length coded palette
// (256 x red, green, blue, 6 bits each) followed by 320 x 200 pixels.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal.h"

namespace shell {

// Decodes a .CAP stream: a count byte n, 0 ends; n >= 128 repeats the next byte
// n - 128 times; 1..127 copies the next n bytes. Empty when the stream ends before the
// palette and all pixels are there.
std::optional<platform::Picture> DecodeCapPicture(std::string_view bytes);

// Shows QJ.CAP for 6 seconds and WORTLUX.CAP for 4 (a key ends each wait), where they
// exist and the terminal can show pictures; silently nothing otherwise.
void ShowStartPictures();

}  // namespace shell
