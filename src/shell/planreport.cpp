/*
 * Answers a plan request from the box's words and its learning file, without the menu or a dialog.
 * Each input is read in turn, and the first that fails ends the run through Refuse. Just the due
 * line needs today's date and the profile's limits; the schedule table does without both.
 */
#include "shell/planreport.h"

#include "cardbox/cardwords.h"
#include "cardbox/sortkey.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/textlines.h"
#include "schedule/schedule.h"
#include "shell/profile.h"
#include "store/recordfile.h"

namespace shell {

namespace {

// The plan's limits as the profile of this folder holds them; without one the defaults.
schedule::PlanLimits ProfileLimits() {
  // Parsed here rather than through ReadProfile, which reports errors in a dialog and fills the
  // program's own colours. The colours read here are dropped.
  Settings settings;
  tui::ColorSettings colors;
  std::string text;
  const std::string profile = platform::Fs().Resolve(kProfileName);
  if (!profile.empty() && platform::ReadWholeFile(profile, text)) {
    ParseProfile(text, settings, colors);
  }
  return {settings.planNewPerDay, settings.planReviewLimit};
}

// Expects CP437 lines and converts them for the console. Returning the exit code lets a caller
// report and leave in one statement.
int Refuse(const std::vector<std::string>& lines, std::FILE* err) {
  for (const std::string& line : lines) {
    std::fprintf(err, "wortlux: %s\n", platform::cp437::ToUtf8(line).c_str());
  }
  return 1;
}

// Gives "BOX" for "dir/BOX"; a name without a slash comes back whole.
std::string BoxName(const std::string& workFile) {
  const std::size_t slash = workFile.rfind('/');
  return slash == std::string::npos ? workFile : workFile.substr(slash + 1);
}

}  // namespace

int AnswerPlanReport(const StartArgument& argument, platform::Clock& clock, std::FILE* out,
                     std::FILE* err) {
  // The store as a run starts it: the card list's keys decode into words.
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  std::vector<std::string> words;
  std::vector<std::string> why;
  if (!cardbox::ReadBoxWords(argument.workFile, words, why)) return Refuse(why, err);
  schedule::LearnFile plan;
  schedule::Schedules schedules;
  if (!plan.OpenToRead(schedule::LearnFileName(argument.workFile), why)) return Refuse(why, err);
  // Load hands back no message lines as OpenToRead does, so the text is put together here, in
  // CP437 because Refuse converts it.
  if (!plan.Load(schedules)) {
    return Refuse({Cp("Der Lernplan \"") + BoxName(argument.workFile) +
                   Cp(".LRN\" kann nicht gelesen werden.")},
                  err);
  }
  if (argument.request == StartRequest::kSchedule) {
    std::fputs(schedule::ScheduleTable(words, schedules).c_str(), out);
  } else {
    const std::int64_t today = schedule::DayOf(clock.Now());
    const schedule::DayPlan day = schedule::PlanDay(words, schedules, today, ProfileLimits());
    std::fprintf(out, "%s\n", schedule::DueLine(BoxName(argument.workFile), day).c_str());
  }
  // Output may still sit in the buffer, so a write error can first show at the flush; it then
  // gives exit code 1.
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace shell
