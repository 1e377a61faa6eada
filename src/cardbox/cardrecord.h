// The in-memory card: every command reads and writes cards through this record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cardbox {

// Fields in their stored order; strings hold CP437 text of up to the widths below.
struct CardRecord {
  std::string Vokabel;  // the word, the card's key
  std::string Uebersetzung1;
  std::string Uebersetzung2;
  std::string Uebersetzung3;
  std::string Uebersetzung4;
  std::string Uebersetzung5;
  std::string Beschreibung1;
  std::string Beschreibung2;
  std::string Beschreibung3;
  std::string Beschreibung4;
  std::string Beschreibung5;
  std::string Hilfe1;
  std::string Hilfe2;
  std::string Markierung = " ";  // "*" when marked; filled in by every read, never stored
  std::string Voicemaker;        // base name of the .SPR sample
  std::string Soundblaster;      // base name of the .VOC sample
  std::string Hilfe3;
  std::string Hilfe4;
  std::string Hilfe5;
  std::string Zusatz1;
  std::string Zusatz3;
  std::string Zusatz2;
  std::string Zusatz4;
  std::string LetzteAbfrage;  // DDMMYY, "000000" or empty = never
  std::uint16_t Reserve = 0;  // kept through every read and write, used by nothing else
  std::uint16_t Richtig = 0;
  std::uint16_t Falsch = 0;

  // Empties every field (the mark sign becomes " ").
  void Clear() { *this = CardRecord{}; }
  bool operator==(const CardRecord&) const = default;
};

constexpr int kWordWidth = 68;
// Longest word that survives the index key form unchanged; the card form limits words to it.
constexpr int kMaxWordLength = 60;

// A card is stored as 27 field slots: 1..26 the fields in stored order (without the mark
// sign), slot 27 always empty.
constexpr int kSlotCount = 27;
using SlotTexts = std::array<std::string, kSlotCount>;  // index 0 is slot 1

// Declared width of a slot (1-based); the number slots give 5, slot 27 gives 0.
int SlotWidth(int slot);

// The slot texts of a card: strings cut to their widths, numbers as decimal digits
// (a zero as an empty text, so a card without statistics stays short).
SlotTexts CardToSlots(const CardRecord& card);

// The same as views into the card, the numbers written into digits: packing a card needs
// no copies. Valid while card and digits live.
using SlotViews = std::array<std::string_view, kSlotCount>;
using NumberDigits = std::array<std::array<char, 8>, 3>;
SlotViews CardSlotViews(const CardRecord& card, NumberDigits& digits);

// Fills the card from slot texts, each cut to its field width; number slots that hold no
// decimal number of 0..65535 give 0. The mark sign is left alone.
void SlotsToCard(const SlotTexts& slots, CardRecord& card);
// The same for one slot (1..27; slot 27 and others outside are ignored).
void SetSlot(CardRecord& card, int slot, std::string_view text);

// Empties every field as Clear does, keeping the strings' storage for the next card read.
void ClearFields(CardRecord& card);

// Cuts a string to a field width, as every assignment to a declared-width string does.
std::string CutToWidth(std::string text, int width);

}  // namespace cardbox
