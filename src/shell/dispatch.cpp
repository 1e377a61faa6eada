#include "shell/dispatch.h"

#include "cardbox/boxfiles.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/menutree.h"
#include "tui/help.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace shell {

namespace {

// A key with a procedure of its own rather than an entry's command.
struct OwnKey {
  unsigned char key;
  Command run;
};

void BusyIndicatorOn(Session& session) {
  session.busy.on = true;
}

void BusyIndicatorOff(Session& session) {
  session.busy.on = false;
}

void EndFromKey(Session& session) {
  EndProgram(session);
  tui::FinishRun();
}

// F1: the help text of the highlighted entry, or of the current menu while no menu is
// pulled down (also on the bare desktop).
void HelpOnHighlighted(Session&) {
  tui::ShowHelp(tui::CurrentMenu(), tui::MenuWindowShown() ? tui::CurrentMenuEntry() : 0);
}

// F3 and F5 end the menu run as if their entry had been chosen with Enter.
template <EntryId id>
void ChooseEntry(Session&) {
  const MenuPlace place = PlaceOf(id);
  tui::SelectMenuItem(place.menu, place.entry);
}

namespace key = tui::key;

constexpr OwnKey kOwnKeys[] = {
    {'!', BusyIndicatorOn},
    {'"', BusyIndicatorOff},
    {tui::key::AltLetter('X'), EndFromKey},
    {key::kAltF4, EndFromKey},
    {key::kF1, HelpOnHighlighted},
    {key::kF3, ChooseEntry<EntryId::kSelectBox>},
    {key::kF5, ChooseEntry<EntryId::kStartTraining>},
};

const OwnKey* FindOwnKey(unsigned char k) {
  for (const OwnKey& own : kOwnKeys) {
    if (own.key == k) return &own;
  }
  return nullptr;
}

// The marking commands change the mark sign of the card and the counts in the footer.
void RedrawCardAndFooter(Session& session) {
  session::ShowMenuStatus(session);
  if (cardform::CardFormOpen()) cardform::RedrawCurrentCard(session);
}

// The mark sign lies under an open Datei or Karte window.
bool WindowCoversMarkSign() {
  if (!tui::MenuWindowShown()) return false;
  const int menu = tui::CurrentMenu();
  return menu == PlaceOf(EntryId::kSelectBox).menu || menu == PlaceOf(EntryId::kEditCard).menu;
}

// What a command changed is in the files before the next one starts (a crash between
// two commands costs nothing), and what it changes on screen is brought up to date.
void FinishCommand(Session& session, EntryId id) {
  cardbox::Checkpoint(session.box.files);
  const std::uint8_t effects = EffectsOf(id);
  if (effects & kMenuTexts) UpdateMenuTexts(session.settings);
  if (effects & kCardAndFooter) RedrawCardAndFooter(session);
}

}  // namespace

void DispatchCommand(Session& session, EntryId id) {
  {
    const tui::HelpScope help(HelpContextOf(id));  // F1 in its dialogs explains the entry
    RecordOf(id).run(session);
  }
  FinishCommand(session, id);
}

void DispatchCommandOnCard(Session& session, EntryId id, cardbox::CardRecord& card) {
  const CardCommand run = RecordOf(id).runOnCard;
  if (!run) return;
  {
    const tui::HelpScope help(HelpContextOf(id));
    run(session, card);
  }
  FinishCommand(session, id);
}

void HandleDirectKey(Session& session, unsigned char k) {
  if (const OwnKey* own = FindOwnKey(k)) {
    own->run(session);
    return;
  }
  const std::optional<EntryId> id = DirectKeyEntry(k);
  if (!id) return;
  const bool hide = (EffectsOf(*id) & kMarkSign) && WindowCoversMarkSign();
  if (hide) tui::HideMenu();
  DispatchCommand(session, *id);
  if (hide) tui::ShowMenuAgain();
  // A command may end the program (Alt-X at the first card of a box left without cards).
  if (session.quit) tui::FinishRun();
}

}  // namespace shell
