/*
 * Translates between a card's named fields and its numbered slots, the form in which the card's
 * texts are stored. Two tables of member pointers fix which field belongs to which slot, and
 * reading, writing and clearing all go through them. Slots count from 1 while the arrays count
 * from 0, and both directions cut text to the slot's width.
 */
#include "cardbox/cardrecord.h"

#include <charconv>

namespace cardbox {

namespace {

constexpr int kNumberWidth = 5;  // 65535
constexpr int kFirstNumberSlot = 24;

using StringField = std::string CardRecord::*;

// The string slots 1..23 in stored order.
constexpr std::array<StringField, 23> kStringSlots = {
    &CardRecord::Vokabel,       &CardRecord::Uebersetzung1, &CardRecord::Uebersetzung2,
    &CardRecord::Uebersetzung3, &CardRecord::Uebersetzung4, &CardRecord::Uebersetzung5,
    &CardRecord::Beschreibung1, &CardRecord::Beschreibung2, &CardRecord::Beschreibung3,
    &CardRecord::Beschreibung4, &CardRecord::Beschreibung5, &CardRecord::Hilfe1,
    &CardRecord::Hilfe2,        &CardRecord::Voicemaker,    &CardRecord::Soundblaster,
    &CardRecord::Hilfe3,        &CardRecord::Hilfe4,        &CardRecord::Hilfe5,
    &CardRecord::Zusatz1,       &CardRecord::Zusatz3,       &CardRecord::Zusatz2,
    &CardRecord::Zusatz4,       &CardRecord::LetzteAbfrage,
};

// Runs parallel to kStringSlots, so both must change together. The order is not that of the names:
// slot 20 is Zusatz3 and slot 21 is Zusatz2.
constexpr std::array<int, 23> kStringWidths = {68, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                                               60, 8,  8,  60, 60, 60, 10, 10, 10, 10, 6};

using NumberField = std::uint16_t CardRecord::*;
constexpr std::array<NumberField, 3> kNumberSlots = {&CardRecord::Reserve, &CardRecord::Richtig,
                                                     &CardRecord::Falsch};

// Decimal digits without padding; a zero is left empty.
std::string_view NumberText(std::uint16_t value, std::array<char, 8>& digits) {
  // The empty text reads back as 0, because ParseNumber returns 0 where it finds no digits.
  if (value == 0) return {};
  const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// The whole text must be a number from 0 to 65535; "12 ", "-1" and "65536" all give 0.
std::uint16_t ParseNumber(std::string_view text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string CutToWidth(std::string text, int width) {
  if (text.size() > static_cast<std::size_t>(width)) text.resize(width);
  return text;
}

int SlotWidth(int slot) {
  if (slot >= 1 && slot < kFirstNumberSlot) return kStringWidths[slot - 1];
  if (slot >= kFirstNumberSlot && slot < kSlotCount) return kNumberWidth;
  return 0;
}

// The views point into card and digits, so both must outlive them and stay unchanged meanwhile.
SlotViews CardSlotViews(const CardRecord& card, NumberDigits& digits) {
  SlotViews slots;
  for (std::size_t i = 0; i < kStringSlots.size(); ++i) {
    slots[i] = std::string_view(card.*kStringSlots[i]).substr(0, kStringWidths[i]);
  }
  for (std::size_t i = 0; i < kNumberSlots.size(); ++i) {
    slots[kFirstNumberSlot - 1 + i] = NumberText(card.*kNumberSlots[i], digits[i]);
  }
  return slots;
}

SlotTexts CardToSlots(const CardRecord& card) {
  NumberDigits digits;
  const SlotViews views = CardSlotViews(card, digits);
  SlotTexts slots;
  // Copies each view, since digits ends with this function.
  for (int i = 0; i < kSlotCount; ++i) slots[i] = std::string(views[i]);
  return slots;
}

// Slot 25 is index 25 - 24 = 1 of kNumberSlots, Richtig. A slot number outside both ranges changes
// nothing.
void SetSlot(CardRecord& card, int slot, std::string_view text) {
  if (slot >= 1 && slot < kFirstNumberSlot) {
    card.*kStringSlots[slot - 1] = text.substr(0, kStringWidths[slot - 1]);
  } else if (slot >= kFirstNumberSlot && slot < kSlotCount) {
    card.*kNumberSlots[slot - kFirstNumberSlot] = ParseNumber(text);
  }
}

// Markierung has no slot and keeps its value here.
void SlotsToCard(const SlotTexts& slots, CardRecord& card) {
  for (int slot = 1; slot <= kSlotCount; ++slot) SetSlot(card, slot, slots[slot - 1]);
}

void ClearFields(CardRecord& card) {
  for (const StringField field : kStringSlots) (card.*field).clear();
  for (const NumberField field : kNumberSlots) card.*field = 0;
  // The mark is in neither table, so it is reset separately, to one blank rather than to an empty
  // string.
  card.Markierung.assign(1, ' ');
}

}  // namespace cardbox
