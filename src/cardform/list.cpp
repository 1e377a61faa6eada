#include "cardform/list.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/sortkey.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "cardform/markedcards.h"
#include "platform/cp437.h"
#include "session/statusline.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace cardform {

namespace {

namespace key = tui::key;
using session::EntryId;

constexpr int kRows = 19;
// The list covers the card form.
constexpr int kLeft = kFormLeft, kTop = kFormTop, kRight = kFormRight, kBottom = kFormBottom;
constexpr int kFirstRow = kTop + 1;  // the screen row of the top slot
constexpr int kTextCol = kLeft + 2;  // behind the cursor bracket
constexpr std::size_t kRowWidth = 72;
constexpr std::size_t kTranslationPad = 60;
constexpr int kCloseCol = kLeft + 2;  // the square of "┤■├"
constexpr int kMarkerCol = 7;
constexpr int kMinWordWidth = 10, kMaxWordWidth = 55;
constexpr std::size_t kSearchLength = 71;
constexpr std::int32_t kQuickSearchFrom = 21;  // cards a box needs for the quick search
constexpr std::size_t kPrimaryLength = cardbox::kPrimaryLength;
constexpr char kPadding = '\x01';
constexpr char kSampleSign = '\x0E';  // ♫

std::string& LastPosition() {
  static std::string word;
  return word;
}

// The text with every run of blanks made one blank.
std::string OneBlankEach(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The key form's first seven letters of a text (case, accents and umlaut spellings gone).
std::string PrimaryOf(std::string_view text) {
  char encoded[cardbox::kMaxSortKeyLength];
  const std::size_t length = cardbox::EncodeSortKeyInto(text, encoded);
  return std::string(encoded, std::min(length, kPrimaryLength));
}

// The key form's letters of the start of a text as far as they reach, at most seven,
// without the padding of a short text.
std::string FoldedStart(std::string_view text) {
  std::string primary = PrimaryOf(text);
  while (!primary.empty() && primary.back() == kPadding) primary.pop_back();
  return primary;
}

// How many characters of the text the first seven letters of its key form stand for
// (fewer than seven where umlauts are spelled out as two letters).
std::size_t CoveredByPrimary(std::string_view text) {
  for (std::size_t n = 1; n <= std::min(text.size(), kPrimaryLength); ++n) {
    const std::string primary = PrimaryOf(text.substr(0, n));
    if (primary.size() == kPrimaryLength && primary.back() != kPadding) return n;
  }
  return text.size();
}

bool Filled(const CardRecord& slot) {
  return !slot.Vokabel.empty();
}

// The box's steps through the cards the list shows, in key order: all, or the marked
// ones. Each takes the word to step from and leaves in it the word of the card found.
struct CardSteps {
  using Step = bool (*)(cardbox::BoxFiles&, CardRecord&, std::string&);
  Step atOrAfter;
  Step after;
  Step before;
  Step last;
};
constexpr CardSteps kAllCards{[](cardbox::BoxFiles& box, CardRecord& card, std::string& word) {
                                return cardbox::ReadCard(box, card, word, false);
                              },
                              cardbox::NextCard, cardbox::PrevCard, cardbox::ReadLastCard};
constexpr CardSteps kMarkedCards{cardbox::MarkedCardAtOrAfter, cardbox::NextMarkedCard,
                                 cardbox::PrevMarkedCard, cardbox::LastMarkedCard};

// The segments of the footer's key line: a click on one acts as its key.
struct FooterKey {
  const char* text;
  unsigned char key;
};
constexpr FooterKey kAllCardsFooter[] = {
    {" F1 Hilfe ", key::kF1}, {" ◄┘ Wählen ", key::kEnter}, {" Entf Löschen ", key::kDel},
    {" + Markieren ", '+'},   {" - Aufheben ", '-'},        {" ESC Ende ", key::kEsc},
};
constexpr FooterKey kMarkedCardsFooter[] = {
    {" F1 Hilfe ", key::kF1},         {" ◄┘ Wählen ", key::kEnter}, {" Entf Löschen ", key::kDel},
    {" - Markierung aufheben ", '-'}, {" ESC Ende ", key::kEsc},
};

// The list window and its key loop.
class CardListWindow {
 public:
  CardListWindow(Session& session, bool marked)
      : session_(session),
        box_(session.box.files),
        marked_(marked),
        steps_(marked ? kMarkedCards : kAllCards),
        kept_(session.card) {}

  void Run() {
    MenuHidden hidden;
    window_.Open(Spec());
    tui::PushFooter("");
    Open();
    DrawFrame();
    Leave leave = Leave::kStay;
    while (leave == Leave::kStay) {
      DrawRows();
      DrawFooter();
      const unsigned char k = tui::Keys().ReadKey();
      const bool fromMouse = tui::Keys().LastKeyFromMouse();
      const bool typed = tui::Keys().LastKeyTyped();
      if (markerShown_) DrawFrame();  // a marker lasts until the next key
      leave = fromMouse ? OnMouse(k) : OnKey(k, typed);
    }
    Close(leave == Leave::kChoose);
  }

 private:
  enum class Leave { kStay, kChoose, kCancel };

  tui::WindowSpec Spec() const {
    return tui::PlacedWindow(
        kLeft, kTop, kRight, kBottom, tui::FrameStyle::kSingle, WindowAttr(),
        Cp(marked_ ? " Liste der markierten Karten " : " Liste aller Karten "));
  }

  static unsigned char WindowAttr() {
    return tui::Attr(tui::Colors().pullFore, tui::Colors().pullBack);
  }
  static unsigned char CursorAttr() {
    return tui::Attr(tui::Colors().abarFore, tui::Colors().abarBack);
  }
  int WordWidth() const { return session_.settings.listWordWidth; }

  // ---- Filling and scrolling ----

  // A step from word; card is the card found, and undefined when the result is false.
  bool Take(CardSteps::Step step, std::string word, CardRecord& card) {
    return step(box_, card, word);
  }
  bool After(const std::string& word, CardRecord& card) { return Take(steps_.after, word, card); }
  bool Before(const std::string& word, CardRecord& card) { return Take(steps_.before, word, card); }
  bool AtOrAfter(const std::string& word, CardRecord& card) {
    return Take(steps_.atOrAfter, word, card);
  }
  bool First(CardRecord& card) { return AtOrAfter("", card); }
  bool Last(CardRecord& card) { return Take(steps_.last, "", card); }
  bool Exact(std::string word, CardRecord& card) {
    if (word.empty() || (marked_ && !cardbox::IsMarked(box_, word))) return false;
    return cardbox::ReadCard(box_, card, word, true);
  }

  int FilledRows() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), Filled));
  }
  void ClampCursor() { cursor_ = std::clamp(cursor_, 0, std::max(FilledRows() - 1, 0)); }

  // The card in the top row and the following ones below it; where the order ends
  // early, the window scrolls back from above until it is full. The cursor stands on
  // the card filled from.
  void FillFrom(const CardRecord& start) {
    slots_.fill(CardRecord{});
    slots_[0] = start;
    int filled = 1;
    while (filled < kRows && After(slots_[filled - 1].Vokabel, slots_[filled])) ++filled;
    for (int row = filled; row < kRows; ++row) slots_[row] = CardRecord{};
    int startRow = 0;
    CardRecord before;
    while (filled < kRows && Before(slots_[0].Vokabel, before)) {
      std::move_backward(slots_.begin(), slots_.begin() + filled, slots_.begin() + filled + 1);
      slots_[0] = std::move(before);
      ++filled;
      ++startRow;
    }
    cursor_ = startRow;
  }

  // The window again from its top card (read afresh), the cursor kept where it can be.
  void Refill(const CardRecord* start = nullptr) {
    const int row = cursor_;
    CardRecord top;
    if (start != nullptr) {
      top = *start;
    } else if (!AtOrAfter(slots_[0].Vokabel, top) && !Last(top)) {
      slots_.fill(CardRecord{});
      return;
    }
    FillFrom(top);
    cursor_ = row;
    ClampCursor();
  }

  // The card after the bottom row comes in; false at the end of the order.
  bool ScrollUp() {
    if (!Filled(slots_[kRows - 1])) return false;
    CardRecord next;
    if (!After(slots_[kRows - 1].Vokabel, next)) return false;
    std::move(slots_.begin() + 1, slots_.end(), slots_.begin());
    slots_[kRows - 1] = std::move(next);
    return true;
  }

  bool ScrollDown() {
    CardRecord before;
    if (!Filled(slots_[0]) || !Before(slots_[0].Vokabel, before)) return false;
    std::move_backward(slots_.begin(), slots_.end() - 1, slots_.end());
    slots_[0] = std::move(before);
    return true;
  }

  // Places the cursor on the card of word; false when the window does not hold it.
  bool PlaceCursorOn(const std::string& word) {
    for (int row = 0; row < kRows; ++row) {
      if (Filled(slots_[row]) && slots_[row].Vokabel == word) {
        cursor_ = row;
        return true;
      }
    }
    return false;
  }

  void Open() {
    CardRecord start;
    if (!Exact(LastPosition(), start) && !First(start)) return;
    FillFrom(start);
    const std::string& current = session_.card.Vokabel;
    if (PlaceCursorOn(current)) return;
    if (AtOrAfter(current, start)) FillFrom(start);
    if (!PlaceCursorOn(current)) cursor_ = 0;
  }

  void Close(bool choose) {
    CardRecord chosen = choose && Filled(slots_[cursor_]) ? slots_[cursor_] : kept_;
    // Read again by its word; a card deleted meanwhile stays as the copy.
    std::string word = chosen.Vokabel;
    CardRecord read;
    session_.card = cardbox::ReadCard(box_, read, word, true) ? read : chosen;
    if (Filled(slots_[0])) LastPosition() = slots_[0].Vokabel;
    tui::PopFooter();
    window_.Close();
    RedrawCurrentCard(session_);
    session::ShowMenuStatus(session_);
  }

  // ---- Drawing ----

  void DrawRows() {
    for (int row = 0; row < kRows; ++row) DrawRow(row);
  }

  void DrawRow(int row) {
    tui::Screen& scr = tui::Scr();
    const int screenRow = kFirstRow + row;
    const bool atCursor = row == cursor_ && Filled(slots_[row]);
    const unsigned char attr = atCursor ? CursorAttr() : WindowAttr();
    std::string text = Filled(slots_[row]) ? ListRowText(slots_[row], WordWidth()) : "";
    text.resize(kRowWidth, ' ');
    scr.Write(kTextCol - 1, screenRow, atCursor ? "\x10" : " ", attr);  // ►
    scr.Write(kTextCol, screenRow, text, attr);
    scr.Write(kTextCol + static_cast<int>(kRowWidth), screenRow, atCursor ? "\x11" : " ", attr);
  }

  // The frame with its close square and, at the word column's edge, the marks a click on
  // which makes the column narrower or wider.
  void DrawFrame() {
    window_.DrawFrame();
    tui::Screen& scr = tui::Scr();
    scr.Write(kCloseCol - 1, kTop, Cp("┤■├"), WindowAttr());
    const int edge = WordWidth() + 7;  // the column of "│" in the rows
    scr.Write(edge - 1, kBottom, Cp("◄┴►"), WindowAttr());
    markerShown_ = false;
  }

  void ShowMarker(bool atEnd) {
    tui::Scr().Write(kMarkerCol, atEnd ? kBottom : kTop, Cp(atEnd ? "┤Ende├" : "┤Anfang├"),
                     WindowAttr());
    markerShown_ = true;
  }

  std::span<const FooterKey> FooterKeys() const {
    if (marked_) return kMarkedCardsFooter;
    return kAllCardsFooter;
  }

  void DrawFooter() {
    if (!search_.empty()) {
      tui::WriteFooter(search_ + "_");
      return;
    }
    std::string line;
    for (const FooterKey& part : FooterKeys()) {
      line += (line.empty() ? "" : Cp("│")) + Cp(part.text);
    }
    tui::WriteFooter(line);
  }

  // The key of the footer segment at a column, or 0.
  unsigned char FooterKeyAt(int col) const {
    int start = 1;
    for (const FooterKey& part : FooterKeys()) {
      const int width = static_cast<int>(Cp(part.text).size());
      if (col >= start && col < start + width) return part.key;
      start += width + 1;
    }
    return 0;
  }

  // ---- Keys ----

  Leave OnKey(unsigned char k, bool typed) {
    const bool character = (k >= ' ' && k <= '~') || (k >= 128 && typed);
    if (character && k != '+' && k != '-') {
      QuickSearch(k);
      return Leave::kStay;
    }
    switch (k) {
      case key::kEnter:
        return Leave::kChoose;
      case key::kEsc:
        return Leave::kCancel;
      case key::kBackspace:
        search_.clear();
        break;
      case key::kDown:
      case key::kTab:
        search_.clear();
        Down();
        break;
      case key::kUp:
        search_.clear();
        Up();
        break;
      case key::kPgDn:
        PageDown();
        break;
      case key::kPgUp:
        PageUp();
        break;
      case key::kHome:
        search_.clear();
        Home();
        break;
      case key::kEnd:
        search_.clear();
        End();
        break;
      case key::kLeft:
        SetWordWidth(WordWidth() - 1);
        break;
      case key::kRight:
        SetWordWidth(WordWidth() + 1);
        break;
      case '+':
        if (!marked_) SetMark(true);
        break;
      case '-':
        return RemoveMark();
      case key::kCtrlPgDn:
      case key::kCtrlRight:
        search_.clear();
        if (!marked_) ToMarked(true);
        break;
      case key::kCtrlPgUp:
      case key::kCtrlLeft:
        search_.clear();
        if (!marked_) ToMarked(false);
        break;
      case key::kDel:
      case key::kF8:
        Delete();
        break;
      case key::kF9:
      case key::kCtrlEnter:
        RunOnCursorCard(EntryId::kPlaySample);
        break;
      case key::kAltF8:
        RunOnCursorCard(EntryId::kDeleteSamples);
        break;
      case key::kAltF9:
        RunOnCursorCard(EntryId::kRecordSample);
        break;
      case key::kF1:
        tui::ShowHelp(tui::kHelpList);
        break;
      default:
        if (k == key::AltLetter('X')) return Leave::kCancel;
        break;
    }
    return Leave::kStay;
  }

  Leave OnMouse(unsigned char k) {
    const tui::MouseState& mouse = tui::Keys().Mouse();
    switch (k) {
      case key::kMouseDown:
        search_.clear();
        Down();
        return Leave::kStay;
      case key::kMouseUp:
        search_.clear();
        Up();
        return Leave::kStay;
      case key::kMouseLeft:
      case key::kMouseRight:
        search_.clear();
        return Leave::kStay;
      case key::kMouseRightButton:
        return Leave::kCancel;
      case key::kMouseLeftButton:
        return OnClick(mouse.col, mouse.row);
      default:
        return Leave::kStay;
    }
  }

  Leave OnClick(int col, int row) {
    if (row == kTop && col == kCloseCol) return Leave::kCancel;
    if (row >= kFirstRow && row < kFirstRow + kRows) {
      const int slot = row - kFirstRow;
      if (!Filled(slots_[slot])) return Leave::kStay;
      if (slot == cursor_) return Leave::kChoose;
      cursor_ = slot;
      return Leave::kStay;
    }
    if (row == kTop) {
      cursor_ = 0;
      Up();
    } else if (row == kBottom && col == WordWidth() + 6) {
      return OnKey(key::kLeft, false);
    } else if (row == kBottom && col == WordWidth() + 8) {
      return OnKey(key::kRight, false);
    } else if (row == kBottom) {
      cursor_ = std::max(FilledRows() - 1, 0);
      Down();
    } else if (row == tui::kFooterRow && search_.empty()) {
      if (const unsigned char k = FooterKeyAt(col)) return OnKey(k, false);
    }
    return Leave::kStay;
  }

  void SetWordWidth(int width) {
    session_.settings.listWordWidth =
        static_cast<std::uint8_t>(std::clamp(width, kMinWordWidth, kMaxWordWidth));
    DrawFrame();
  }

  void Down() {
    if (cursor_ + 1 < FilledRows()) {
      ++cursor_;
    } else if (cursor_ != kRows - 1 || !ScrollUp()) {
      ShowMarker(true);
    }
  }

  void Up() {
    if (cursor_ > 0) {
      --cursor_;
    } else if (!ScrollDown()) {
      ShowMarker(false);
    }
  }

  void PageDown() {
    if (Filled(slots_[kRows - 1])) {
      for (int i = 0; i < kRows; ++i) {
        if (ScrollUp()) continue;
        cursor_ = kRows - 1;
        ShowMarker(true);
        break;
      }
    }
    EndWhenShort();
  }

  void PageUp() {
    for (int i = 0; i < kRows; ++i) {
      if (ScrollDown()) continue;
      cursor_ = 0;
      ShowMarker(false);
      break;
    }
  }

  void Home() {
    CardRecord first;
    if (!First(first)) return;
    FillFrom(first);
    ShowMarker(false);
  }

  void End() {
    CardRecord last;
    if (!Last(last)) return;
    FillFrom(last);
    ShowMarker(true);
    EndWhenShort();
  }

  // A window that the order does not fill has its end in sight.
  void EndWhenShort() {
    if (Filled(slots_[kRows - 1])) return;
    cursor_ = std::max(FilledRows() - 1, 0);
    ShowMarker(true);
  }

  void SetMark(bool on) {
    CardRecord& card = slots_[cursor_];
    if (!Filled(card)) return;
    if (on) {
      cardbox::MarkCard(box_, card.Vokabel);
    } else {
      cardbox::UnmarkCard(box_, card.Vokabel);
    }
    card.Markierung = cardbox::IsMarked(box_, card.Vokabel) ? "*" : " ";
  }

  // In the list of marked cards the row leaves the list; with the last mark gone the
  // list ends with that card chosen.
  Leave RemoveMark() {
    if (!Filled(slots_[cursor_])) return Leave::kStay;
    SetMark(false);
    if (!marked_) return Leave::kStay;
    if (box_.markedCount == 0) return Leave::kChoose;
    RefillWithout(slots_[cursor_].Vokabel);
    return Leave::kStay;
  }

  // After a card left the list: from the top card, or from the card after the one gone
  // when that was the top card.
  void RefillWithout(const std::string& gone) {
    const int row = cursor_;
    CardRecord start;
    const bool found =
        row != 0 ? AtOrAfter(slots_[0].Vokabel, start) : After(gone, start) || Before(gone, start);
    if (!found) return;
    FillFrom(start);
    cursor_ = row;
    ClampCursor();
  }

  void ToMarked(bool forward) {
    CardRecord found;
    std::string word = slots_[cursor_].Vokabel;
    if ((forward ? cardbox::NextMarkedCard : cardbox::PrevMarkedCard)(box_, found, word)) {
      FillFrom(found);
      return;
    }
    tui::Keys().Bell();
    if (forward) ShowMarker(true);
  }

  void Delete() {
    if (FilledRows() <= 1) {
      tui::ShowMessage(Cp("Letzte Karte kann nicht aus der Liste gelöscht werden!"));
      return;
    }
    const std::string gone = slots_[cursor_].Vokabel;
    CardRecord card = slots_[cursor_];
    if (DeleteCard(session_, card)) RefillWithout(gone);
    DrawFrame();
  }

  // The speech commands on the cursor row's card; the current card stays what it was.
  void RunOnCursorCard(EntryId entry) {
    if (!Filled(slots_[cursor_])) return;
    CardRecord card = slots_[cursor_];
    session::RunMenuEntryOnCard(session_, entry, card);
    Refill();
    DrawFrame();  // a command may have drawn over the window
  }

  // ---- Quick search ----

  void QuickSearch(unsigned char c) {
    if (box_.cardCount < kQuickSearchFrom) return;
    if (search_.size() >= kSearchLength) {
      tui::Keys().Bell();
      return;
    }
    search_ += static_cast<char>(c);
    CardRecord found;
    bool hit = Lookup(search_, found);
    if (!hit && search_.size() > 6) {
      std::string swapped = search_;
      swapped.back() =
          static_cast<char>(SwapLetterCase(static_cast<unsigned char>(swapped.back())));
      hit = Lookup(swapped, found);
      if (hit) search_ = swapped;
    }
    if (!hit) {
      search_.pop_back();
      tui::Keys().Bell();
      return;
    }
    FillFrom(found);
    LastPosition() = found.Vokabel;
  }

  // The first word, in key order, that begins with what was typed. The search starts at
  // the folded letters typed: as a key of their own (a key ending in code 0 is taken as
  // it stands) they sort before every word that begins with them, whatever its letter
  // case and accents. Behind seven letters the typed letters count as they are, and the
  // words that share the seven are in the order of their letters: the walk goes on among
  // them to the first that fits.
  bool Lookup(const std::string& typed, CardRecord& found) {
    const std::string folded = FoldedStart(typed);
    if (!AtOrAfter(folded + '\0', found)) return false;
    while (!QuickSearchMatches(found.Vokabel, typed)) {
      if (folded.size() < kPrimaryLength || PrimaryOf(found.Vokabel) != folded) return false;
      const std::string word = found.Vokabel;
      if (!After(word, found)) return false;
    }
    return true;
  }

  Session& session_;
  cardbox::BoxFiles& box_;
  bool marked_;
  const CardSteps& steps_;
  const CardRecord kept_;
  std::array<CardRecord, kRows> slots_{};
  int cursor_ = 0;
  std::string search_;
  bool markerShown_ = false;
  tui::Window window_;
};

}  // namespace

void ShowList(Session& session, bool markedOnly) {
  if (markedOnly && !RequireMarks(session)) return;
  if (session.box.files.cardCount == 0) {
    tui::Keys().Bell();
    return;
  }
  CardListWindow(session, markedOnly).Run();
}

void ShowAllCardsList(Session& session) {
  ShowList(session, false);
}

void ShowMarkedCardsList(Session& session) {
  ShowList(session, true);
}

void ForgetListPosition() {
  LastPosition().clear();
}

std::string ListRowText(const CardRecord& card, int wordWidth) {
  const bool sample = !card.Soundblaster.empty() || !card.Voicemaker.empty();
  std::string row;
  row += card.Markierung == "*" ? '*' : ' ';
  row += sample ? kSampleSign : ' ';
  row += ' ';
  std::string word = OneBlankEach(card.Vokabel);
  word.resize(static_cast<std::size_t>(wordWidth), ' ');
  row += word + Cp("│ ") + OneBlankEach(card.Uebersetzung1);
  for (const std::string* more :
       {&card.Uebersetzung2, &card.Uebersetzung3, &card.Uebersetzung4, &card.Uebersetzung5}) {
    if (!more->empty()) row += "; " + OneBlankEach(*more);
  }
  row.append(kTranslationPad, ' ');
  row.resize(kRowWidth);
  return row;
}

bool QuickSearchMatches(std::string_view word, std::string_view typed) {
  const std::string folded = FoldedStart(typed);
  const std::string wordPrimary = PrimaryOf(word);
  if (folded.size() < kPrimaryLength) return wordPrimary.starts_with(folded);
  if (wordPrimary != folded) return false;
  return word.substr(CoveredByPrimary(word)).starts_with(typed.substr(CoveredByPrimary(typed)));
}

unsigned char SwapLetterCase(unsigned char c) {
  static constexpr std::pair<unsigned char, unsigned char> kUmlauts[] = {
      {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}};  // ä Ä, ö Ö, ü Ü
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  for (const auto& [lower, upper] : kUmlauts) {
    if (c == lower) return upper;
    if (c == upper) return lower;
  }
  return c;
}

}  // namespace cardform
