// The key decoder over any bytes a terminal (or a line noise) may send. Besides crashes
// this checks that how the bytes are split into reads does not matter: a terminal may
// hand a sequence over in pieces, and the keys must be the same as when it comes whole.
// After the Esc timeout nothing may stay pending.
//
// Input: the bytes; the first byte also picks how the second decoding splits them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/keydecoder.h"

namespace {

struct Event {
  platform::InputEvent::Type type;
  unsigned char key;
  int col, row;
  bool left, right, typed;
  bool operator==(const Event&) const = default;
};

void Drain(platform::KeyDecoder& decoder, std::vector<Event>& events) {
  platform::InputEvent e;
  while (decoder.Next(e)) {
    events.push_back({e.type, e.key, e.col, e.row, e.left, e.right, e.typed});
  }
}

// Feeds the bytes in pieces of pieceLength, all at one moment, then lets the timeout pass.
std::vector<Event> Decode(std::string_view bytes, std::size_t pieceLength) {
  platform::KeyDecoder decoder;
  std::vector<Event> events;
  constexpr std::int64_t kNow = 1000;
  for (std::size_t pos = 0; pos < bytes.size(); pos += pieceLength) {
    decoder.Feed(bytes.substr(pos, pieceLength), kNow);
    Drain(decoder, events);
  }
  const int wait = decoder.MsUntilExpiry(kNow);
  if (wait > platform::kEscapeTimeoutMs) fuzz::Finding("the decoder waits longer than its timeout");
  const std::int64_t later = kNow + platform::kEscapeTimeoutMs;
  decoder.Expire(later);
  Drain(decoder, events);
  if (decoder.MsUntilExpiry(later) != -1) fuzz::Finding("bytes stay pending after the timeout");
  return events;
}

// Bytes arriving with pauses between them, Expire called as the key reader does.
void DecodeWithPauses(std::string_view bytes) {
  platform::KeyDecoder decoder;
  std::vector<Event> events;
  std::int64_t now = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto control = static_cast<unsigned char>(bytes[pos]);
    const std::size_t length = 1 + control % 7;
    now += (control >> 3) * 8;
    decoder.Expire(now);
    decoder.Feed(bytes.substr(pos + 1, length), now);
    Drain(decoder, events);
    pos += 1 + length;
  }
}

std::vector<std::string> MakeSeeds() {
  return {
      "\x1bOP\x1b[21~\x1b[21;2~\x1b[1;3S\x1b[19;3~\x1b[17;5~",  // function keys as tmux sends them
      "\x1b[1;5D\x1b[1;5C\x1b[5;5~\x1b[6;5~\x1b[2~\x1b[3~\x1b[1~\x1b[4~\x1b[A",
      "\x1bx\x1b"
      "1\x7f\x13\x01\x0a\x0d\x1f\xc3\x84\xc3\x9f",  // Alt keys, controls, UTF-8
      "\x1b[[A\x1b[[E\x1bOH\x1bOF\x1b[H\x1b[F",     // Linux console, xterm
      "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!",        // SGR and X10 mouse
      "\x1b[27;5;13~\x1b[97;3u\x1b[57441u",         // modifyOtherKeys, kitty
      "\x1b",
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("keydecoder", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t pieceLength = size == 0 ? 1 : 1 + data[0] % 5;
  if (Decode(bytes, bytes.size() + 1) != Decode(bytes, pieceLength)) {
    fuzz::Finding("the keys depend on how the bytes were split into reads");
  }
  DecodeWithPauses(bytes);
  return 0;
}
