// Start-up, the main loop and the orderly end of the program, and the exits on
// run-time errors.
#include <cstdio>
#include <memory>
#include <new>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/sortkey.h"
#include "cardform/boxselect.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "exchange/exchange.h"
#include "extras/calendar.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/halt.h"
#include "print/print.h"
#include "session/desktop.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/menutable.h"
#include "shell/menutree.h"
#include "shell/planreport.h"
#include "shell/profile.h"
#include "shell/shell.h"
#include "shell/startpicture.h"
#include "speech/speech.h"
#include "store/recordfile.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/help.h"
#include "tui/keyreader.h"
#include "tui/menu.h"
#include "tui/runtimeerror.h"
#include "tui/screen.h"
#include "tui/screensaver.h"

namespace shell {

using session::Services;

namespace {

// The end of a run: the box closed, and its name and card kept in the settings for the
// profile.
void CloseBoxForTheEnd(Session& session) {
  session.settings.cardKey = session.card.Vokabel;
  cardbox::CloseBox(session.box);
  session.settings.workFile = session.box.name;
}

// A program ended from outside ends as with Alt-X, once its box is open (before, the
// profile was not read or the box not opened, and the profile stays as it is); on every
// other fatal path the box is closed, so that it needs no repair, and the profile stays.
void CloseBoxOnFatalPath() {
  Session* run = session::RunForFatalPaths();
  if (run == nullptr) return;
  if (platform::HaltingFromOutside() && run->box.files.filesOpen) {
    CloseBoxForTheEnd(*run);
    WriteProfile(run->settings);
  } else {
    cardbox::CloseBox(run->box);
  }
}

void StoreFailureOfTheRun() {
  if (Session* run = session::RunForFatalPaths()) cardbox::StoreFailure(run->box);
}

// Pastel colours: the standard colours lightened, black and white kept.
std::array<platform::Rgb, 16> PastelPalette() {
  std::array<platform::Rgb, 16> palette = platform::StandardPalette();
  for (std::size_t i = 1; i < palette.size() - 1; ++i) {
    platform::Rgb& c = palette[i];
    const auto lighten = [](std::uint8_t v) {
      return static_cast<std::uint8_t>(v + (255 - v) * 2 / 5);
    };
    c = {lighten(c.r), lighten(c.g), lighten(c.b)};
  }
  return palette;
}

// ---- The card box and store hooks that show something ----

std::unique_ptr<tui::Notice> gNotice;

void ShowStoreFatalReport(std::uint16_t code) {
  {
    tui::Window window;
    const std::string line = store::FatalReportCodeLine(code);
    // Above the centre, so that the message box with the explanation leaves it visible.
    tui::WindowSpec spec =
        tui::CentredBox(static_cast<int>(line.size()) + 2, 1, store::FatalReportTitle());
    spec.bottom -= spec.top - 3;
    spec.top = 3;
    window.Open(spec);
    window.Write(2, 1, line);
    const std::vector<std::string> lines = store::FatalReportLines(code);
    if (lines.empty()) {
      tui::Keys().ReadKey();
    } else {
      tui::ShowMessage(lines);
    }
  }
  tui::Keys().Present();
}

void RestoreScreenForExit() {
  tui::Scr().Clear();
  tui::Keys().Present();
  platform::RunCleanups();
}

}  // namespace

void InstallProgramHooks(Session& session) {
  cardbox::BoxHooks hooks = cardform::CardFormHooks(session);
  hooks.showStatus = [&session](const std::string& text) { session::ShowStatus(session, text); };
  hooks.showCounts = [&session] { session::ShowMenuStatus(session); };
  hooks.beginNotice = [&session](const std::string& status, const std::string& notice) {
    session::ShowStatus(session, status);
    gNotice = std::make_unique<tui::Notice>(notice);
  };
  hooks.endNotice = [&session] {
    gNotice.reset();
    session::ShowMenuStatus(session);
  };
  hooks.reportDamagedBox = [](const std::vector<std::string>& lines) { tui::ShowMessage(lines); };
  hooks.reportDegradedBox = [](const std::vector<std::string>& lines) { tui::ShowMessage(lines); };
  hooks.showStoreFailure = [](const std::string& message) { tui::ShowMessage(message); };
  hooks.restoreScreen = RestoreScreenForExit;
  hooks.runtimeError = [](int code) { tui::RuntimeErrorExit(code); };
  session.box.hooks = std::move(hooks);
  store::StoreFatalDisplay = ShowStoreFatalReport;
  store::StoreErrorHook = StoreFailureOfTheRun;
  session::SetRunForFatalPaths(&session);
  // A program ended from outside (SIGTERM, hang-up, a closed terminal window) ends as
  // with Alt-X; any other fatal end still writes the box's headers and index roots, so
  // the box needs no repair afterwards.
  platform::AtHalt(CloseBoxOnFatalPath);
}

namespace {

// ---- Start-up ----

void InitialiseModules(Session& session) {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  InstallProgramHooks(session);
  InstallServices(session);
  InstallGlobalKeys();
  tui::Keys().Macros() = {};
}

void SetDefaults(Session& session) {
  session.settings = Settings{};
  tui::Colors() = tui::ColorSettings{};
}

void SetUpMenuEngine(const Settings& settings) {
  tui::ResetMenu();
  tui::SetMenuBarRow(1);
  tui::SetMenuStartColumn(1);
  tui::SetMenuGap(0);
  tui::SetMenuSeparatorMark(true);
  tui::SetMenuEscapeQuits(false);
  tui::SetMenuShadow(settings.shadows);
}

void InstallMenuHooks(Session& session) {
  tui::SetMenuKeyHook([&session](unsigned char key, int, int) { HandleDirectKey(session, key); });
  tui::SetMenuItemHook(
      [&session](int menu, int entry) { session::ShowStatus(session, MenuHelpLine(menu, entry)); });
  tui::SetMenuAltHook([&session] { session::ShowStatus(session, AltHintLine()); });
  tui::SetMenuCtrlHook([&session] { session::ShowStatus(session, CtrlHintLine()); });
  tui::SetMenuIdleHook([&session] { session::ShowStatus(session, IdleHintLine()); });
}

void LoadPrinterDriverAtStart(const Settings& settings) {
  const std::string& name = settings.printer;
  if (name.empty() || print::LoadPrinterDriver(name)) return;
  tui::ShowMessage("Druckerdatei " + name + " konnte nicht geladen werden");
}

void ApplyStartArgument(Session& session, const StartArgument& argument) {
  if (argument.noStatus) session.printerStatusCheck = false;
  if (!argument.given) return;
  session.settings.workFile = argument.workFile;
  session.importAtStart = argument.importText;
  if (argument.importText) session.importFile = argument.importFile;
}

// The box the run works on is known from here on, so the information window and the
// footer name it before it opens. A profile's work file that cannot name a box (written
// by hand, or by another program) gives way to the default box.
void ChooseWorkFile(Session& session) {
  Settings& settings = session.settings;
  const std::string refusal = WorkFileRefusal(settings.workFile);
  if (!refusal.empty()) {
    tui::ShowMessage({Cp("Der Name der Arbeitsdatei in WORTLUX.PRO " + refusal + "."),
                      Cp("Wortlux öffnet stattdessen die Kartei WORTLUX.")});
    settings.workFile = Settings{}.workFile;
  }
  session.box.name = settings.workFile;
}

// Opens the work file as the current box; false when it is damaged (the user was told
// and can run the repair program), or open in another program and the user chose to end.
bool OpenWorkFile(Session& session) {
  // A new box asks for its first card here, as Datei → Neue Datei anlegen does.
  const tui::HelpScope help(HelpContextOf(EntryId::kNewBox));
  for (;;) {
    const cardbox::OpenResult opened = cardform::OpenCurrentBox(session);
    if (opened) break;
    // A box open in another program is left alone: another one, or the end.
    if (opened.outcome != cardbox::OpenOutcome::kInUse ||
        !cardform::ChooseAnotherBoxAtStart(session, opened.holder)) {
      return false;
    }
    // The text to import was meant for the box of its name.
    session.importAtStart = false;
  }
  if (!cardform::TakeAnotherBoxIfGivenUp(session)) return false;
  tui::DrawMenuBar(true);
  session::ShowDateOrClock();
  return true;
}

bool StartUp(Session& session, const StartArgument& argument) {
  InitialiseModules(session);
  ShowStartPictures();
  SetDefaults(session);
  tui::Scr().Clear();
  tui::Scr().ShowCursor(false);
  SetUpMenuEngine(session.settings);
  BuildMenu(session.settings);
  InstallMenuHooks(session);
  ReadProfile(session.settings);
  ApplyStartArgument(session, argument);
  ApplySettings(session.settings);
  PrepareMenuRun(session.settings);
  session::FillDesktop();
  LoadPrinterDriverAtStart(session.settings);
  speech::CheckVoiceDriverAtStart(session.settings);
  ChooseWorkFile(session);
  ShowInfo(session);
  if (!OpenWorkFile(session)) return false;
  if (session.settings.clock) session::StartClock();
  if (session.importAtStart) exchange::ImportTextFileAtStart(session, session.importFile);
  // An import that brought no card into a new box leads to its first card, where the user
  // may give the box up as well.
  if (!cardform::TakeAnotherBoxIfGivenUp(session)) {
    session::StopClock();
    return false;
  }
  return true;
}

// ---- Main loop ----

void RunMainLoop(Session& session) {
  // The user may have ended the program already at the first card of an empty box.
  if (session.quit) return;
  while (true) {
    tui::DrawMenuBar(true);
    if (!session.settings.clock) session::ShowDateOrClock();
    print::UpdatePrinterStatus(session);
    session.quit = false;
    const tui::MenuChoice choice = tui::RunMenu(MainMenu(), session.quit);
    if (session.quit) return;
    if (const std::optional<EntryId> id = EntryAt(choice.menu, choice.entry)) {
      DispatchCommand(session, *id);
    }
    if (session.quit) return;
  }
}

// ---- Orderly end ----

void EndOrderly(Session& session) {
  tui::FinishMenu();
  session::StopClock();
  CloseBoxForTheEnd(session);
  tui::PushFooter(Cp("Erstelle Profildatei..."));
  tui::Keys().Present();
  WriteProfile(session.settings);
  tui::PopFooter();
  tui::Scr().Clear();
  tui::Keys().Present();
}

}  // namespace

void InstallServices(Session& session) {
  Services& services = session.services;
  services.closeCardForm = [] {
    const bool open = cardform::CardFormOpen();
    if (open) cardform::CloseCardForm();
    return open;
  };
  services.drawCardForm = [](Session& s) { cardform::DrawCardForm(s); };
  services.highlightedHelp = [] {
    return MenuHelpLine(tui::CurrentMenu(), tui::CurrentMenuEntry());
  };
  services.runEntryOnCard = DispatchCommandOnCard;
}

void SetUpMenu(Session& session) {
  InstallServices(session);
  SetUpMenuEngine(session.settings);
  BuildMenu(session.settings);
  InstallMenuHooks(session);
  ApplySettings(session.settings);
  PrepareMenuRun(session.settings);
}

void PrepareMenuRun(const Settings& settings) {
  UpdateMenuTexts(settings);
  tui::SelectMenuItem(1, 0);  // the title of the first menu
  tui::ParseMenu(MainMenu());
}

void ApplySettings(Settings& s) {
  const tui::ColorSettings& c = tui::Colors();
  tui::SetMenuColours(c.pullFore, c.pullBack, c.pullChar, c.abarBack, c.abarFore, c.abarBack,
                      c.pullFore);
  tui::SetShadowsOn(s.shadows);
  tui::SetMenuShadow(s.shadows);
  store::SetStoreFlush(s.flush);
  tui::KeyReader& keys = tui::Keys();
  keys.SetScreenSaverAuto(s.screenSaverAuto);
  keys.Terminal().SetRoundedCorners(s.bioDesign);
  // A terminal that cannot show pastel colours keeps the switch: the profile may be used
  // on another one.
  ShowColourSet(s);
  // A terminal cannot click; the switch stays off.
  s.keyClick = false;
}

bool ShowColourSet(const Settings& settings) {
  return tui::Keys().Terminal().SetPalette(settings.pastel ? PastelPalette()
                                                           : platform::StandardPalette());
}

void InstallGlobalKeys() {
  tui::InstallPickers();
  tui::InstallScreenSaver();
  // Ctrl-F6 opens the calendar anywhere; its F1 explains it as the menu entry does.
  tui::Keys().SetCalendar([] {
    const tui::HelpScope help(HelpContextOf(EntryId::kCalendar));
    extras::ShowCalendar();
  });
}

int RunShell(Session& session, const std::vector<std::string>& args) {
  if (StartUp(session, ParseStartArguments(args))) {
    RunMainLoop(session);
    EndOrderly(session);
  }
  return 0;
}

int RunWortlux(int argc, char** argv, const TerminalFactory& makeTerminal, platform::Clock& clock) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  const StartArgument argument = ParseStartArguments(args);
  if (argument.request == StartRequest::kDue || argument.request == StartRequest::kSchedule) {
    return AnswerPlanReport(argument, clock, stdout, stderr);
  }
  if (argument.request != StartRequest::kRun) return AnswerOnConsole(argument, stdout, stderr);
  std::printf("%s %s - Vokabel-Karteikasten und Vokabeltrainer\n", kProductName, kVersion);
  std::fflush(stdout);
  std::string whyNot;
  std::unique_ptr<platform::Terminal> terminal = makeTerminal(whyNot);
  if (!terminal) {
    std::printf("%s\n", platform::cp437::ToUtf8(whyNot).c_str());
    return 0;
  }
  tui::InstallTerminal(*terminal, clock);
  int code = 0;
  Session session;
  try {
    code = RunShell(session, args);
  } catch (const std::bad_alloc&) {
    tui::RuntimeErrorExit(tui::kRuntimeOutOfMemory);
  }
  tui::UninstallTerminal();
  terminal.reset();
  platform::RunCleanups();
  return code;
}

}  // namespace shell
