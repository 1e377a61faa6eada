/*
 * Formats the day's plan as lines of text and a bar chart, shows them in a window and waits for a
 * key. PlanLines and PlanChart work only on the PlanView they are given. ShowPlanWindow asks its
 * callback for a new one each time it opens the window, so the figures can follow a change of the
 * settings. The settings dialog stores each number as soon as it is accepted, so Esc at a later
 * question keeps the earlier answers.
 */
#include "trainer/planwindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace trainer {

namespace {

namespace key = tui::key;

constexpr int kChartRows = 4;  // two steps a row: ▄ and █
constexpr int kWidth = 44;
constexpr unsigned char kHalfBlock = 220;
constexpr unsigned char kFullBlock = 219;

std::string Row(const char* label, const std::string& value) {
  std::string text = Cp(label);
  // Padding after the conversion to CP437 counts one byte per character, so umlauts do not shift
  // the values. A label longer than 24 is not cut.
  text.resize(std::max<std::size_t>(text.size(), 24), ' ');
  return " " + text + value;
}

std::string Number(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%6d", n);
  return text;
}

std::string Date(std::int64_t day) {
  int year = 0, month = 0, dayOfMonth = 0;
  platform::CivilFromDays(day, year, month, dayOfMonth);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", dayOfMonth, month, year);
  return text;
}

void DrawWindow(tui::Window& window, const PlanView& view) {
  const std::vector<std::string> lines = PlanLines(view);
  const std::vector<std::string> chart = PlanChart(view);
  int row = 1;
  for (const std::string& line : lines) window.Write(1, row++, line);
  ++row;
  window.Write(1, row++, Cp(" Fällig in den nächsten 14 Tagen:"));
  for (const std::string& line : chart) window.Write(1, row++, line);
  ++row;
  window.Write(1, row, Cp(" Enter Start │ E Einstellungen │ Esc Zurück"));
}

int WindowHeight() {
  // DrawWindow fills rows 1 to 14: five lines, a gap, the heading, four chart rows and the row of
  // days, a gap and the key line. A row added there has to be added here too.
  return 6 + 2 + kChartRows + 1 + 2;
}

}  // namespace

std::vector<std::string> PlanLines(const PlanView& view) {
  const schedule::DayPlan& plan = view.plan;
  // The dash is padded to the six columns of Number, so it stands under the last digit.
  const std::string retention =
      view.retentionPercent < 0 ? std::string("     -") : Number(view.retentionPercent) + " %";
  return {Row("Heute fällig", Number(plan.dueToday)), Row("Überfällig", Number(plan.overdue)),
          Row("Neu heute", Number(plan.FreshToAsk())), Row("Gelernt bisher", Number(plan.learned)),
          Row("Behalten (30 Tage)", retention)};
}

std::vector<std::string> PlanChart(const PlanView& view) {
  const auto& coming = view.plan.coming;
  // Needs at least one day in coming, since the result is dereferenced unchecked.
  const int most = *std::max_element(coming.begin(), coming.end());
  std::vector<std::string> rows(kChartRows, " ");
  for (int count : coming) {
    // Eight steps of height; a day with any card shows at least the lowest.
    const int steps =
        most == 0 || count == 0 ? 0 : std::max(1, (count * 2 * kChartRows + most / 2) / most);
    for (int r = 0; r < kChartRows; ++r) {
      // The part of the bar that reaches into row r, counted from the top. With 3 steps the bottom
      // row gets 3 (full block), the one above 1 (half block) and the next -1 (blank).
      const int fill = steps - 2 * (kChartRows - 1 - r);
      const char cell = fill >= 2   ? static_cast<char>(kFullBlock)
                        : fill == 1 ? static_cast<char>(kHalfBlock)
                                    : ' ';
      // Three columns a day, the width of a day number and its blank in the last row.
      rows[r] += std::string(2, cell) + " ";
    }
  }
  std::string days = " ";
  // Starts at 1, so the first bar belongs to tomorrow.
  for (std::size_t i = 1; i <= coming.size(); ++i) {
    int year = 0, month = 0, dayOfMonth = 0;
    platform::CivilFromDays(view.today + static_cast<std::int64_t>(i), year, month, dayOfMonth);
    char text[8];
    std::snprintf(text, sizeof text, "%02d ", dayOfMonth);
    days += text;
  }
  rows.push_back(days);
  return rows;
}

std::vector<std::string> NothingDueLines(const schedule::DayPlan& plan) {
  if (plan.nextDueCount == 0) {
    return {Cp("Heute ist keine Karte fällig, und es gibt keine neue Karte.")};
  }
  // The verb changes with the number, so it is part of the phrase.
  const std::string cards = plan.nextDueCount == 1
                                ? std::string("wird 1 Karte")
                                : "werden " + std::to_string(plan.nextDueCount) + " Karten";
  return {Cp("Heute ist keine Karte fällig."),
          Cp("Am ") + Date(plan.nextDueDay) + " " + cards + Cp(" fällig.")};
}

PlanChoice ShowPlanWindow(session::Session& session, const std::function<PlanView()>& view) {
  for (;;) {
    tui::Window window;
    window.Open(tui::CentredBox(kWidth, WindowHeight(), Cp(" Lernplan ")));
    DrawWindow(window, view());
    for (;;) {
      const unsigned char k = platform::cp437::UpperLetter(tui::Keys().ReadKey());
      if (k == key::kEnter) return PlanChoice::kStart;
      if (k == key::kEsc || k == key::kMouseRightButton) return PlanChoice::kBack;
      if (k == 'E') break;
    }
    window.Close();
    PlanSettingsDialog(session.settings);
  }
}

namespace {

// A number typed into a box; false after Esc.
bool AskNumber(const char* prompt, int& value, const char* mask) {
  std::string text = std::to_string(value);
  if (tui::AskField(Cp(prompt), text, mask) == tui::FieldExit::kEscape) return false;
  value = 0;
  // Skips everything but digits; an entry without digits gives 0. After Esc this point is not
  // reached and the caller's number stays as it was.
  for (char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

void PlanSettingsDialog(session::Settings& settings) {
  int retention = settings.planRetention;
  for (;;) {
    if (!AskNumber("Behaltensziel in Prozent (70 bis 99)", retention, "99")) return;
    if (retention >= 70 && retention <= 99) break;
    tui::ShowMessage(Cp("Das Behaltensziel muss zwischen 70 und 99 Prozent liegen."));
    // Offers the stored value again instead of the refused one.
    retention = settings.planRetention;
  }
  settings.planRetention = static_cast<std::uint8_t>(retention);
  int fresh = settings.planNewPerDay;
  if (!AskNumber("Neue Karten pro Tag", fresh, "9999")) return;
  settings.planNewPerDay = static_cast<std::uint16_t>(fresh);
  int reviews = settings.planReviewLimit;
  if (!AskNumber("Wiederholungen pro Tag (0: ohne Grenze)", reviews, "9999")) return;
  settings.planReviewLimit = static_cast<std::uint16_t>(reviews);
}

}  // namespace trainer
