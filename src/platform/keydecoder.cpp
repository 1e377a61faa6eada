#include "platform/keydecoder.h"

#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer "sequences" are noise; they are dropped rather than buffered without end.
constexpr std::size_t kMaxSequence = 64;

// PC scan-code bases of the function keys F1..F10 (code = 128 + scan).
constexpr int kF1 = 187;
constexpr int kShiftF1 = 212;
constexpr int kCtrlF1 = 222;
constexpr int kAltF1 = 232;
constexpr int kShiftTab = 143;
constexpr int kDropped = -1;

// Navigation keys: the code alone and with Ctrl (kDropped where the PC has none below 256).
struct NavKey {
  int plain;
  int withCtrl;
};
constexpr NavKey kHome{199, 247};
constexpr NavKey kUp{200, kDropped};
constexpr NavKey kPgUp{201, 254};
constexpr NavKey kLeft{203, 243};
constexpr NavKey kRight{205, 244};
constexpr NavKey kEnd{207, 245};
constexpr NavKey kDown{208, kDropped};
constexpr NavKey kPgDn{209, 246};
constexpr NavKey kIns{210, kDropped};
constexpr NavKey kDel{211, kDropped};

// Kitty's codes for keys without a character (private-use area).
constexpr int kKittyFirstPrivate = 57344;
constexpr int kKittyLeftCtrl = 57442;
constexpr int kKittyLeftAlt = 57443;
constexpr int kKittyRightCtrl = 57448;
constexpr int kKittyRightAlt = 57449;
constexpr int kKittyFirstModifier = 57441;
constexpr int kKittyLastModifier = 57452;
constexpr int kKittyKeypadFirst = 57399;  // KP_0
constexpr int kKittyReleaseEvent = 3;
constexpr int kKittyReportsEventTypes = 2;
constexpr int kKittyReportsAllKeys = 8;

bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
// A short run of digits, as key numbers are.
bool IsNumber(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
char32_t Upper(char32_t c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Alt-letters by keyboard position: Q..P, A..L, Z..M.
int AltLetterCode(char32_t letter) {
  static constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int starts[] = {144, 158, 172};
  const char32_t upper = Upper(letter);
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i]; ++i) {
      if (static_cast<char32_t>(rows[r][i]) == upper) return starts[r] + i;
    }
  }
  return kDropped;
}

// The modifier parameter: 1 + shift 1 + alt 2 + ctrl 4, and Meta (which many set up as
// their Alt key) 8 in xterm's form, 32 in kitty's (where 8 is Super).
detail::KeyMods ModsFromParam(int param, bool kitty = false) {
  const int bits = param > 0 ? param - 1 : 0;
  detail::KeyMods mods;
  mods.shift = bits & 1;
  mods.alt = (bits & 2) || (bits & (kitty ? 32 : 8));
  mods.ctrl = bits & 4;
  return mods;
}

// The length of the UTF-8 character at the front of bytes and its code point (0 when
// it is not valid UTF-8). Returns 0 when more bytes are needed, else the bytes used;
// a broken-off character uses only the bytes before the one that broke it.
std::size_t TakeUtf8(std::string_view bytes, bool atEnd, char32_t& c) {
  c = 0;
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = (lead >> 5) == 0x6    ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0) return 1;  // a stray continuation byte or an invalid lead
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= bytes.size()) return atEnd ? bytes.size() : 0;
    const unsigned char cont = static_cast<unsigned char>(bytes[k]);
    if ((cont & 0xC0) != 0x80) return k;
    value = (value << 6) | (cont & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid =
      value >= kMinimum[length] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
  if (valid) c = value;
  return length;
}

}  // namespace

// A parsed control sequence: ESC [ prefix params intermediates final.
struct detail::ControlSequence {
  char prefix = 0;                       // one of < = > ? or 0
  std::vector<std::vector<int>> params;  // ';'-separated, each with ':'-separated parts
  std::string intermediates;
  char final = 0;

  // Parses the bytes between "ESC [" and the final byte.
  ControlSequence(std::string_view body, char finalByte) : final(finalByte) {
    std::size_t i = 0;
    if (!body.empty() && body[0] >= 0x3C && body[0] <= 0x3F) prefix = body[i++];
    params.push_back({-1});
    for (; i < body.size(); ++i) {
      const char c = body[i];
      if (c >= 0x20 && c <= 0x2F) {
        intermediates.push_back(c);
      } else if (c == ';') {
        params.push_back({-1});
      } else if (c == ':') {
        params.back().push_back(-1);
      } else if (c >= '0' && c <= '9') {
        int& value = params.back().back();
        if (value < 0) value = 0;
        if (value < 10000000) value = value * 10 + (c - '0');
      }
    }
  }

  // Part `sub` of parameter `index`, or fallback when absent or empty.
  int Param(std::size_t index, int fallback, std::size_t sub = 0) const {
    if (index >= params.size() || sub >= params[index].size()) return fallback;
    const int value = params[index][sub];
    return value < 0 ? fallback : value;
  }
};

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  Expire(nowMs);
  if (nowMs - lastByteMs_ >= kEscapeTimeoutMs) skippingSequence_ = false;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  while (!pending_.empty()) {
    const std::size_t used = DecodeFront(false);
    if (used == 0) break;
    pending_.erase(0, used);
  }
}

void KeyDecoder::Expire(std::int64_t nowMs) {
  if (pending_.empty() || nowMs - lastByteMs_ < kEscapeTimeoutMs) return;
  while (!pending_.empty()) pending_.erase(0, DecodeFront(true));
}

int KeyDecoder::MsUntilExpiry(std::int64_t nowMs) const {
  if (pending_.empty()) return -1;
  const std::int64_t left = lastByteMs_ + kEscapeTimeoutMs - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}

bool KeyDecoder::Next(InputEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

std::size_t KeyDecoder::DecodeFront(bool atEnd) {
  const unsigned char b = static_cast<unsigned char>(pending_[0]);
  if (skippingSequence_) {
    // The rest of an overlong sequence, up to and with its final byte.
    if (b >= 0x20 && b <= 0x3F) return 1;
    skippingSequence_ = false;
    if (b >= 0x40 && b <= 0x7E) return 1;
  }
  if (b == kEsc) return DecodeEscape(atEnd);
  if (b >= 0x80) return DecodeUtf8(atEnd);
  if (b < 0x20 || b == 0x7F) {
    DecodeControl(b);
  } else {
    EmitTyped(b);
  }
  return 1;
}

void KeyDecoder::DecodeControl(unsigned char byte) {
  if (byte == 0x7F || byte == 0x08) {
    EmitKey(8);  // Backspace, whichever of the two the terminal sends
  } else if (byte != 0) {
    EmitKey(byte);  // Ctrl letters, Tab 9, Ctrl-J/Ctrl-Enter 10, Enter 13, 28..31
  }
}

std::size_t KeyDecoder::DecodeEscape(bool atEnd) {
  if (pending_.size() < 2) {
    if (!atEnd) return 0;
    EmitKey(27);
    return 1;
  }
  const unsigned char next = static_cast<unsigned char>(pending_[1]);
  if (next == '[') return DecodeCsi(atEnd);
  if (next == 'O') return DecodeSs3(atEnd);
  if (next == kEsc) {
    EmitKey(27);  // Esc pressed twice; the second one starts afresh
    return 1;
  }
  if (next == '\t') {
    EmitKey(kShiftTab);  // the Linux console's back tab
    return 2;
  }
  if (next >= 0x80) {
    // Alt with a non-ASCII letter has no PC code: dropped with its whole character.
    char32_t ignored;
    const std::size_t used = TakeUtf8(std::string_view(pending_).substr(1), atEnd, ignored);
    return used == 0 ? 0 : 1 + used;
  }
  EmitAltKey(next);
  return 2;
}

void KeyDecoder::EmitAltKey(char32_t code) {
  if (IsLetter(code)) {
    EmitKey(AltLetterCode(code));
  } else if (IsDigit(code)) {
    EmitMacro(code == '0' ? 10 : static_cast<int>(code - '0'));
  }
}

std::size_t KeyDecoder::DecodeCsi(bool atEnd) {
  // Linux console function keys: ESC [ [ A..E.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) return atEnd ? pending_.size() : 0;
    const char f = pending_[3];
    if (f >= 'A' && f <= 'E') EmitFunctionKey(f - 'A' + 1, {});
    return 4;
  }
  // X10/normal mouse report: ESC [ M and three raw bytes.
  if (pending_.size() >= 3 && pending_[2] == 'M') {
    if (pending_.size() < 6) return atEnd ? pending_.size() : 0;
    const int b = static_cast<unsigned char>(pending_[3]) - 32;
    const int col = static_cast<unsigned char>(pending_[4]) - 32;
    const int row = static_cast<unsigned char>(pending_[5]) - 32;
    if (b >= 0 && col >= 1 && row >= 1) DispatchMouse(b, col, row, (b & 3) == 3 && !(b & 32));
    return 6;
  }
  for (std::size_t i = 2; i < pending_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c >= 0x40 && c <= 0x7E) {
      DispatchCsi(Csi(std::string_view(pending_).substr(2, i - 2), static_cast<char>(c)));
      return i + 1;
    }
    // rxvt ends its shifted editing and function keys in "$" (ESC [ 2 3 $ is Shift-F11),
    // elsewhere an intermediate byte that more bytes would follow.
    if (c == '$' && IsNumber(std::string_view(pending_).substr(2, i - 2))) {
      DispatchTilde(std::stoi(pending_.substr(2, i - 2)),
                    {.shift = true, .alt = false, .ctrl = false});
      return i + 1;
    }
    // Anything but parameter and intermediate bytes breaks the sequence off; what
    // came so far is dropped and the byte is read afresh (it may start a new key).
    if (c < 0x20 || c > 0x3F) return i;
    if (i >= kMaxSequence) {
      skippingSequence_ = true;
      return i;
    }
  }
  return atEnd ? pending_.size() : 0;
}

// SS3 keys carry parameters as CSI keys do: some terminals put the modifier alone
// between (ESC O 5 C), others the whole CSI form (gnome's Alt-F4, ESC O 1 ; 3 S).
std::size_t KeyDecoder::DecodeSs3(bool atEnd) {
  for (std::size_t i = 2; i < pending_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c >= 0x40 && c <= 0x7E) {
      DispatchSs3(Csi(std::string_view(pending_).substr(2, i - 2), static_cast<char>(c)));
      return i + 1;
    }
    if (c < 0x20 || c > 0x3F) {
      // Nothing but ESC O before the byte: Alt-Shift-O was typed, then another key.
      if (i == 2) EmitKey(AltLetterCode('O'));
      return i;
    }
    if (i >= kMaxSequence) {
      skippingSequence_ = true;
      return i;
    }
  }
  if (!atEnd) return 0;
  if (pending_.size() == 2) EmitKey(AltLetterCode('O'));  // Alt-Shift-O: as Alt-O
  return pending_.size();
}

void KeyDecoder::DispatchSs3(const Csi& ss3) {
  if (ss3.prefix != 0 || !ss3.intermediates.empty()) return;
  const int modParam = ss3.params.size() > 1 ? ss3.Param(1, 1) : ss3.Param(0, 1);
  const char f = ss3.final;
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // ESC O j..y
  if (f == 'M') {
    EmitKey(13);  // keypad Enter
  } else if (f == 'X') {
    EmitKey('=');
  } else if (f >= 'j' && f <= 'y') {
    EmitKey(kKeypad[f - 'j']);
  } else if (f >= 'a' && f <= 'd') {
    DispatchLetterKey(static_cast<char>(f - 'a' + 'A'),
                      {.shift = false, .alt = false, .ctrl = true});  // rxvt
  } else {
    DispatchLetterKey(f, ModsFromParam(modParam));
  }
}

std::size_t KeyDecoder::DecodeUtf8(bool atEnd) {
  char32_t c;
  const std::size_t used = TakeUtf8(pending_, atEnd, c);
  if (used != 0 && c != 0) EmitTyped(c);
  return used;
}

void KeyDecoder::DispatchCsi(const Csi& csi) {
  if (!csi.intermediates.empty()) return;
  if (csi.prefix == '<' && (csi.final == 'M' || csi.final == 'm')) {
    DispatchMouse(csi.Param(0, 0), csi.Param(1, 0), csi.Param(2, 0), csi.final == 'm');
    return;
  }
  if (csi.prefix == '?' && csi.final == 'u') {
    // The terminal's answer to the kitty flags query.
    const int flags = csi.Param(0, 0);
    modifiers_.known = (flags & kKittyReportsAllKeys) && (flags & kKittyReportsEventTypes);
    return;
  }
  if (csi.prefix != 0) return;
  const KeyMods mods = ModsFromParam(csi.Param(1, 1));
  switch (csi.final) {
    case 'u':
      DispatchKitty(csi);
      break;
    case '~':
      if (csi.Param(0, 0) == 27) {
        EmitModifiedKey(static_cast<char32_t>(csi.Param(2, 0)), mods, 0);  // modifyOtherKeys
      } else if (csi.Param(1, 1, 1) != kKittyReleaseEvent) {
        DispatchTilde(csi.Param(0, 0), mods);
      }
      break;
    case '^':  // rxvt: the key with Ctrl
    case '@':  // rxvt: with Ctrl and Shift
      DispatchTilde(csi.Param(0, 0), {.shift = csi.final == '@', .alt = false, .ctrl = true});
      break;
    case 'a':  // rxvt: Shift with the cursor keys, the same as the keys alone on a PC
    case 'b':
    case 'c':
    case 'd':
      DispatchLetterKey(static_cast<char>(csi.final - 'a' + 'A'), {});
      break;
    case 'Z':
      EmitKey(kShiftTab);
      break;
    default:
      if (csi.Param(1, 1, 1) != kKittyReleaseEvent) DispatchLetterKey(csi.final, mods);
      break;
  }
}

void KeyDecoder::DispatchLetterKey(char final, KeyMods mods) {
  switch (final) {
    case 'A':
      return EmitNavigationKey(kUp.plain, kUp.withCtrl, mods);
    case 'B':
      return EmitNavigationKey(kDown.plain, kDown.withCtrl, mods);
    case 'C':
      return EmitNavigationKey(kRight.plain, kRight.withCtrl, mods);
    case 'D':
      return EmitNavigationKey(kLeft.plain, kLeft.withCtrl, mods);
    case 'H':
      return EmitNavigationKey(kHome.plain, kHome.withCtrl, mods);
    case 'F':
      return EmitNavigationKey(kEnd.plain, kEnd.withCtrl, mods);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return EmitFunctionKey(final - 'P' + 1, mods);
    default:
      return;  // unknown: dropped whole
  }
}

void KeyDecoder::DispatchTilde(int number, KeyMods mods) {
  switch (number) {
    case 1:
    case 7:
      return EmitNavigationKey(kHome.plain, kHome.withCtrl, mods);
    case 2:
      return EmitNavigationKey(kIns.plain, kIns.withCtrl, mods);
    case 3:
      return EmitNavigationKey(kDel.plain, kDel.withCtrl, mods);
    case 4:
    case 8:
      return EmitNavigationKey(kEnd.plain, kEnd.withCtrl, mods);
    case 5:
      return EmitNavigationKey(kPgUp.plain, kPgUp.withCtrl, mods);
    case 6:
      return EmitNavigationKey(kPgDn.plain, kPgDn.withCtrl, mods);
    default:
      break;
  }
  // F1..F5 as 11..15 (rxvt, kitty's F3), F6..F10 as 17..21.
  if (number >= 11 && number <= 15) return EmitFunctionKey(number - 10, mods);
  if (number >= 17 && number <= 21) return EmitFunctionKey(number - 11, mods);
  // The Linux console and rxvt send Shift-F3..Shift-F10 as 25, 26, 28, 29, 31..34.
  static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kShifted[i] == number) return EmitKey(kShiftF1 + 2 + i);
  }
}

void KeyDecoder::EmitFunctionKey(int number, KeyMods mods) {
  const int base = mods.alt ? kAltF1 : mods.ctrl ? kCtrlF1 : mods.shift ? kShiftF1 : kF1;
  EmitKey(base + number - 1);
}

void KeyDecoder::EmitNavigationKey(int plain, int withCtrl, KeyMods mods) {
  // The PC has no codes below 256 for Alt with these keys; Shift changes nothing.
  if (mods.alt) return;
  EmitKey(mods.ctrl ? withCtrl : plain);
}

void KeyDecoder::DispatchKitty(const Csi& csi) {
  const int code = csi.Param(0, 0);
  const int modParam = csi.Param(1, 1);
  const int eventType = csi.Param(1, 1, 1);
  const bool released = eventType == kKittyReleaseEvent;
  const KeyMods mods = ModsFromParam(modParam, true);

  if (code >= kKittyFirstModifier && code <= kKittyLastModifier) {
    modifiers_.known = true;
    if (code == kKittyLeftAlt || code == kKittyRightAlt) modifiers_.alt = !released;
    if (code == kKittyLeftCtrl || code == kKittyRightCtrl) modifiers_.ctrl = !released;
    return;
  }
  if (modifiers_.known) {
    // Every report carries the modifier state; it corrects a release that went astray.
    modifiers_.alt = mods.alt;
    modifiers_.ctrl = mods.ctrl;
  }
  if (released) return;

  if (code >= kKittyKeypadFirst && code < kKittyFirstPrivate + 256) {
    static constexpr std::string_view kKeypadChars = "0123456789./*-+\r=,";
    static constexpr NavKey kKeypadNav[] = {kLeft, kRight, kUp,  kDown, kPgUp,
                                            kPgDn, kHome,  kEnd, kIns,  kDel};
    const int index = code - kKittyKeypadFirst;
    if (index < static_cast<int>(kKeypadChars.size())) {
      EmitModifiedKey(static_cast<unsigned char>(kKeypadChars[index]), mods, 0);
    } else if (index - static_cast<int>(kKeypadChars.size()) < 10) {
      const NavKey key = kKeypadNav[index - kKeypadChars.size()];
      EmitNavigationKey(key.plain, key.withCtrl, mods);
    }
    return;
  }
  if (code >= kKittyFirstPrivate || code == 0) return;  // other keys without a character

  const bool hasText = csi.params.size() > 2 && csi.Param(2, 0) > 0;
  if (hasText && !mods.alt && !mods.ctrl) {
    for (const int c : csi.params[2]) {
      if (c > 0) EmitTyped(static_cast<char32_t>(c));
    }
    return;
  }
  const bool capsLock = (modParam - 1) & 64;
  char32_t shifted = static_cast<char32_t>(csi.Param(0, 0, 1));
  if (capsLock && !mods.shift && shifted == 0 && code >= 'a' && code <= 'z') shifted = Upper(code);
  KeyMods effective = mods;
  if (capsLock && shifted != 0) effective.shift = true;
  EmitModifiedKey(static_cast<char32_t>(code), effective, shifted);
}

void KeyDecoder::EmitModifiedKey(char32_t code, KeyMods mods, char32_t shifted) {
  switch (code) {
    case 13:
      if (!mods.alt) EmitKey(mods.ctrl ? 10 : 13);
      return;
    case 9:
      if (!mods.alt && !mods.ctrl) EmitKey(mods.shift ? kShiftTab : 9);
      return;
    case 8:
    case 127:
      if (!mods.alt && !mods.ctrl) EmitKey(8);
      return;
    case 27:
      if (!mods.alt) EmitKey(27);
      return;
    default:
      break;
  }
  if (mods.alt) return EmitAltKey(code);
  if (mods.ctrl) return EmitCtrlKey(code);
  if (mods.shift) code = shifted != 0 ? shifted : Upper(code);
  EmitTyped(code);
}

void KeyDecoder::EmitCtrlKey(char32_t code) {
  if (IsLetter(code)) return EmitKey(static_cast<int>(Upper(code) - '@'));
  switch (code) {
    case '-':
    case '_':
      return EmitKey(31);
    case '[':
      return EmitKey(27);
    case '\\':
      return EmitKey(28);
    case ']':
      return EmitKey(29);
    case '^':
    case '6':
      return EmitKey(30);
    default:
      return;  // Ctrl with this key gives nothing on the PC either
  }
}

void KeyDecoder::EmitTyped(char32_t c) {
  // Codes below 32 and 127 are control keys and mouse codes, never typed characters.
  const int code = cp437::FromCodePoint(c);
  if (code < 32 || code == 127 || code > 255) return;
  EmitKey(code);
  events_.back().typed = true;
}

void KeyDecoder::DispatchMouse(int buttons, int col, int row, bool released) {
  if (buttons & 64) return;  // wheel and extra buttons mean nothing here
  const int button = buttons & 3;
  const bool motion = buttons & 32;
  if (motion) {
    // Motion says which button is held; it also mends a release seen elsewhere.
    leftHeld_ = button == 0;
    rightHeld_ = button == 2;
  } else if (released && button == 3) {
    leftHeld_ = rightHeld_ = false;  // X10 does not say which button went up
  } else if (button == 0) {
    leftHeld_ = !released;
  } else if (button == 2) {
    rightHeld_ = !released;
  }
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.col = col;
  event.row = row;
  event.left = leftHeld_;
  event.right = rightHeld_;
  events_.push_back(event);
}

void KeyDecoder::EmitKey(int code) {
  if (code < 0 || code > 255) return;
  InputEvent event;
  event.key = static_cast<unsigned char>(code);
  events_.push_back(event);
}

void KeyDecoder::EmitMacro(int number) {
  InputEvent event;
  event.type = InputEvent::Type::kMacro;
  event.key = static_cast<unsigned char>(number);
  events_.push_back(event);
}

}  // namespace platform
