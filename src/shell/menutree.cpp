/*
 * Keeps the menu texts and help lines in two file-wide stores, both indexed by slot number, and
 * fills them from the menu table. BuildMenu must run first; UpdateMenuTexts then rewrites just the
 * entries that depend on settings. The lookups turn a menu and entry, or an id, into a slot and
 * return references into these stores, so a later update shows through them.
 */
#include "shell/menutree.h"

#include <array>

#include "platform/cp437.h"
#include "session/settings.h"

namespace shell {

namespace {

tui::MenuDefinition gMenu;
// The help line of every slot, CP437, cut to the footer's width.
std::array<std::string, tui::kMenuSlots + 1> gHelp;
const std::string kNoText;

// Overwrites the last character instead of appending, so the text keeps its length and must end in
// a place kept for the mark.
void SetCheckMark(EntryId id, bool on) {
  const MenuPlace place = PlaceOf(id);
  std::string& slot = gMenu.Slot(MenuSlot(place.menu, place.entry));
  if (!slot.empty()) slot.back() = on ? static_cast<char>(kCheckMark) : ' ';
}

}  // namespace

tui::MenuDefinition& MainMenu() {
  return gMenu;
}

// Adds without a range check: with a title in slot 10, entry 3 is slot 13. The text and help
// lookups test RecordAt first.
int MenuSlot(int menu, int entry) {
  return MenuTitleSlot(menu) + entry;
}

const std::string& MenuEntryText(int menu, int entry) {
  if (RecordAt(menu, entry) == nullptr) return kNoText;
  return gMenu.Slot(MenuSlot(menu, entry));
}

const std::string& MenuEntryText(EntryId id) {
  const MenuPlace place = PlaceOf(id);
  return MenuEntryText(place.menu, place.entry);
}

const std::string& MenuHelpLine(int menu, int entry) {
  if (RecordAt(menu, entry) == nullptr) return kNoText;
  return gHelp[MenuSlot(menu, entry)];
}

const std::string& MenuHelpLine(EntryId id) {
  const MenuPlace place = PlaceOf(id);
  return MenuHelpLine(place.menu, place.entry);
}

bool IsSeparator(int menu, int entry) {
  const MenuRecord* record = RecordAt(menu, entry);
  return record != nullptr && record->kind == SlotKind::kSeparator;
}

void BuildMenu(const Settings& settings) {
  gMenu = {};
  gHelp = {};
  int slot = 0;
  for (const MenuRecord& r : MenuTable()) {
    ++slot;
    gMenu.SetSlot(slot, Cp(r.text));
    // Cut after the conversion to CP437, where a character is one byte, so an umlaut cannot be
    // split.
    gHelp[slot] = Cp(r.help).substr(0, kMenuHelpWidth);
  }
  gMenu.SetSlot(MenuEndSlot(), "\\\\");
  UpdateMenuTexts(settings);
}

void UpdateMenuTexts(const Settings& settings) {
  for (const MenuRecord& r : MenuTable()) {
    if (r.kind != SlotKind::kEntry) continue;
    if (r.value) {
      const MenuPlace place = PlaceOf(r.id);
      gMenu.SetSlot(MenuSlot(place.menu, place.entry), r.value(settings));
    }
    // Comes after the value text, which replaces the whole slot and would wipe out a mark set
    // earlier.
    if (r.on) SetCheckMark(r.id, r.on(settings));
  }
}

bool HasCheckMark(EntryId id) {
  const std::string& text = MenuEntryText(id);
  // The cast matters where char is signed: byte 251 would read as -5 and never equal kCheckMark.
  return !text.empty() && static_cast<unsigned char>(text.back()) == kCheckMark;
}

const std::string& AltHintLine() {
  static const std::string line = Cp("Alt ║Menü=DKSMRLPE│Karte=VTBHNIF│F9 Aufn.│F10 Liste│X Ende");
  return line;
}

const std::string& CtrlHintLine() {
  static const std::string line = Cp("Strg ║Bild↓↑│[S]onderz.│[A]scii│X Bildschoner│F6 Kalender");
  return line;
}

const std::string& IdleHintLine() {
  static const std::string line = Cp("F║1 Hilfe│2 Edit│3 Ausw.│4 Neu│5 Abfr.│8 Entf│9 ♫│10 Liste");
  return line;
}

}  // namespace shell
