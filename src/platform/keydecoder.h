// Turns the bytes a terminal sends into the program's key codes and mouse reports.
//
// Pure: bytes and the time they arrived go in, events come out; nothing here sleeps or
// reads a device. Terminals send Esc alone and Esc-prefixed sequences (Alt keys,
// cursor keys) through the same byte, so a lone Esc is only known to be the Esc key
// once no further byte followed it for kEscapeTimeoutMs; Expire() is that step.
//
// Accepted: plain and UTF-8 typing (to code page 437, other characters dropped, bytes
// that are not UTF-8 dropped), control keys, Esc-prefixed Alt keys, the cursor and
// function keys of xterm, tmux/screen, rxvt and the Linux console with xterm-style
// modifiers (in SS3 keys too, as gnome's ESC O 1 ; 3 S), xterm's modifyOtherKeys (ESC [ 27 ; mod ; code ~), the kitty keyboard
// protocol (CSI code ; mod u, including modifier keys pressed alone), and mouse reports
// in SGR (1006) and X10/normal form. Sequences that mean nothing here are dropped whole.
//
// Ctrl-Enter (10) needs modifyOtherKeys or the kitty protocol; everywhere else Ctrl-J
// sends the same code and is the way to type it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace platform {

constexpr int kEscapeTimeoutMs = 100;

namespace detail {
struct KeyMods {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};
struct ControlSequence;
}  // namespace detail

class KeyDecoder {
 public:
  // Takes bytes as read from the terminal at nowMs. Bytes left pending for longer than
  // the timeout are settled first.
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // Settles pending bytes once kEscapeTimeoutMs passed since the last byte came: a lone
  // Esc becomes the Esc key, Esc + 'O' Alt-O, any other unfinished sequence is dropped.
  void Expire(std::int64_t nowMs);
  // Milliseconds from nowMs until Expire would settle something; -1 when nothing waits.
  int MsUntilExpiry(std::int64_t nowMs) const;

  // Takes the oldest decoded event; false when there is none.
  bool Next(InputEvent& event);
  bool HasEvent() const { return !events_.empty(); }

  // Alt and Ctrl held alone, known where the terminal reports modifier keys (kitty).
  Modifiers HeldModifiers() const { return modifiers_; }

 private:
  using KeyMods = detail::KeyMods;
  using Csi = detail::ControlSequence;

  // Decodes one item at the front of pending_. Returns the bytes used, or 0 when the
  // item is not complete yet (only when !atEnd).
  std::size_t DecodeFront(bool atEnd);
  std::size_t DecodeEscape(bool atEnd);
  std::size_t DecodeCsi(bool atEnd);
  std::size_t DecodeSs3(bool atEnd);
  std::size_t DecodeUtf8(bool atEnd);
  void DecodeControl(unsigned char byte);

  void DispatchCsi(const Csi& csi);
  void DispatchSs3(const Csi& ss3);
  void DispatchTilde(int number, KeyMods mods);
  void DispatchKitty(const Csi& csi);
  void DispatchMouse(int buttons, int col, int row, bool released);
  // Cursor and function keys named by the final byte of CSI/SS3 (A, B, C, D, H, F, P..S).
  void DispatchLetterKey(char final, KeyMods mods);

  void EmitKey(int code);
  void EmitMacro(int number);
  void EmitFunctionKey(int number, KeyMods mods);
  void EmitNavigationKey(int plain, int withCtrl, KeyMods mods);
  // A character key with modifiers, as modifyOtherKeys and kitty report it.
  void EmitModifiedKey(char32_t code, KeyMods mods, char32_t shifted);
  void EmitAltKey(char32_t code);
  void EmitCtrlKey(char32_t code);
  void EmitTyped(char32_t c);

  std::string pending_;
  std::int64_t lastByteMs_ = 0;
  std::deque<InputEvent> events_;
  bool skippingSequence_ = false;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
  Modifiers modifiers_;
};

}  // namespace platform
