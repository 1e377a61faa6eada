// The program's menu as one table: a record for every slot of the definition (the eight
// titles, their entries and separators, in the order they stand), and for every entry
// everything about it: its name, text, help line, command, switch or value text, direct
// keys, what its command changes and its help topic. The slots, the counts, the dispatch,
// the check marks, the value texts, the direct keys and the keys of the help file follow
// from the table; nothing else numbers the entries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/entries.h"
#include "session/session.h"
#include "session/settings.h"
#include "tui/help.h"

namespace shell {

using session::EntryId;
using session::Session;
using session::Settings;
using Command = void (*)(Session&);
// A command that works on one card, handed to it.
using CardCommand = void (*)(Session&, cardbox::CardRecord& card);

// What a command changes that the shell brings up to date after it (DispatchCommand).
enum Effect : std::uint8_t {
  kNoEffect = 0,
  // A setting that a menu text or check mark shows; switch and value entries have it
  // without saying so.
  kMenuTexts = 1 << 0,
  // The marks: the card's mark sign and the counts in the footer (every command of the
  // Markieren menu has it from its title).
  kCardAndFooter = 1 << 1,
  // The command draws the mark sign at the card's top left, where an open Datei or Karte
  // window lies: its direct key takes such a window away meanwhile.
  kMarkSign = 1 << 2,
};

enum class SlotKind : std::uint8_t { kEntry, kTitle, kSeparator };

struct MenuRecord {
  SlotKind kind = SlotKind::kEntry;
  EntryId id{};
  // UTF-8; "|" marks the hot letter where it is not the first capital. A title starts
  // with "\".
  std::string_view text{};
  std::string_view help{};  // the footer's help line, UTF-8
  Command run = nullptr;
  // The same command on another card than the session's (RunMenuEntryOnCard).
  CardCommand runOnCard = nullptr;
  // A switch: its text ends in a blank that shows "√" while this says on.
  bool (*on)(const Settings&) = nullptr;
  // A text that shows a value (CP437), in place of text.
  std::string (*value)(const Settings&) = nullptr;
  // Direct keys that run the command wherever the menu stands (0: none). Their command
  // runs inside the menu's run, which keeps the texts parsed at its start: an entry
  // with a direct key changes no menu text.
  std::array<unsigned char, 3> keys{};
  // A title's effects hold for every entry of its menu.
  std::uint8_t effects = kNoEffect;
  // The topic's name in the help file's source: a title's whole name, an entry's name
  // after its menu's ("Sprache > " + topic).
  std::string_view topic{};
};

// The records in slot order: slot n holds record n - 1; the end mark follows the last.
std::span<const MenuRecord> MenuTable();

// A place as the menu engine numbers it: menu 1.., entry 1.. (0: the title).
struct MenuPlace {
  int menu = 0;
  int entry = 0;
  bool operator==(const MenuPlace&) const = default;
};

const MenuRecord& RecordOf(EntryId id);
MenuPlace PlaceOf(EntryId id);
// The entry at a place; none for titles, separators and places outside the menus.
std::optional<EntryId> EntryAt(int menu, int entry);
// The record at a place (entry 0: the title); nullptr outside the menus.
const MenuRecord* RecordAt(int menu, int entry);

// The number of menus, the slot of a menu's title (1..) and the slot of the end mark.
int MenuCount();
int MenuTitleSlot(int menu);
int MenuEndSlot();
// Number of entries of a menu, separators included; 0 outside 1..8.
int MenuEntryCount(int menu);

// The effects of the entry's command, those its kind implies included.
std::uint8_t EffectsOf(EntryId id);
// The entry whose command a direct key runs; none for other keys.
std::optional<EntryId> DirectKeyEntry(unsigned char key);

// The full name of a place's help topic: the title's topic for entry 0, else the menu's
// name as its title shows it, " > " and the entry's topic. Empty for separators.
std::string HelpTopicName(int menu, int entry);
// The context that F1 passes for the topic of that name; none for other names.
std::optional<tui::HelpContext> HelpContextNamed(std::string_view name);
// The context of an entry's topic: its place.
tui::HelpContext HelpContextOf(EntryId id);

}  // namespace shell
