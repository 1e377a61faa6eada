// Start-up, the main loop and the orderly end of the program, and the exits on
// run-time errors.
#include <cstdio>
#include <memory>
#include <new>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/boxselect.h"
#include "cardbox/cardedit.h"
#include "cardbox/sortkey.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/halt.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/laterparts.h"
#include "shell/menutree.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/startpicture.h"
#include "store/recordfile.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace shell {

namespace {

constexpr unsigned char kDesktopChar = 176;  // ░
constexpr int kRuntimeOutOfMemory = 203;

RunState gState;
Settings gSettings;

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

void InstallProgramHooks() {
  cardbox::BoxHooks& hooks = cardbox::Hooks();
  hooks.showStatus = [](const std::string& text) { ShowStatus(text); };
  hooks.showCounts = [] { ShowStatus(MenuHelpLine(tui::CurrentMenu(), tui::CurrentMenuEntry())); };
  hooks.beginNotice = [](const std::string& status, const std::string& notice) {
    ShowStatus(status);
    gNotice = std::make_unique<tui::Notice>(notice);
  };
  hooks.endNotice = [] {
    gNotice.reset();
    ShowStatus(MenuHelpLine(tui::CurrentMenu(), tui::CurrentMenuEntry()));
  };
  hooks.reportDamagedBox = [](const std::vector<std::string>& lines) { tui::ShowMessage(lines); };
  hooks.showStoreFailure = [](const std::string& message) { tui::ShowMessage(message); };
  hooks.restoreScreen = RestoreScreenForExit;
  hooks.runtimeError = [](int code) { RuntimeErrorExit(code); };
  store::StoreFatalDisplay = ShowStoreFatalReport;
  store::StoreErrorHook = cardbox::StoreFailure;
  // A program ended from outside (SIGTERM, hang-up, a closed terminal window) still
  // writes the box's headers and index roots, so the box needs no repair afterwards.
  // The profile is written only at the orderly end.
  platform::AtHalt(cardbox::CloseBox);
}

namespace {

// ---- Start-up ----

void InitialiseModules() {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  InstallProgramHooks();
  cardform::InstallCardFormHooks();
  tui::InstallPickers();
  tui::Keys().Macros() = {};
}

void SetDefaults() {
  State() = RunState{};
  Config() = Settings{};
  tui::Colors() = tui::ColorSettings{};
  tui::SetFilePickerLayout(tui::PickerLayout::kWide);
}

void SetUpMenuEngine() {
  tui::ResetMenu();
  tui::SetMenuBarRow(1);
  tui::SetMenuStartColumn(1);
  tui::SetMenuGap(0);
  tui::SetMenuSeparatorMark(true);
  tui::SetMenuEscapeQuits(false);
  tui::SetMenuShadow(Config().shadows);
}

void InstallMenuHooks() {
  tui::SetMenuKeyHook(HandleDirectKey);
  tui::SetMenuItemHook([](int menu, int entry) { ShowStatus(MenuHelpLine(menu, entry)); });
  tui::SetMenuAltHook([] { ShowStatus(AltHintLine()); });
  tui::SetMenuCtrlHook([] { ShowStatus(CtrlHintLine()); });
  tui::SetMenuIdleHook([] { ShowStatus(IdleHintLine()); });
}

void LoadPrinterDriverAtStart() {
  const std::string& name = Config().printer;
  if (name.empty() || LoadPrinterDriver(name)) return;
  tui::ShowMessage("Druckerdatei " + name + " konnte nicht geladen werden");
}

void ApplyStartArgument(const StartArgument& argument) {
  if (argument.noStatus) State().printerStatusCheck = false;
  if (!argument.given) return;
  Config().workFile = argument.workFile;
  State().importAtStart = argument.importText;
  if (argument.importText) State().importFile = argument.workFile + ".TXT";
}

// Opens the work file as the current box; false when it is damaged (the user was told
// and can run the repair program).
bool OpenCurrentBox() {
  cardbox::WorkFileName = Config().workFile;
  cardbox::LastCardWord = Config().cardKey;
  cardbox::TextImportPending = State().importAtStart;
  if (!cardbox::OpenBox()) return false;
  tui::DrawMenuBar(true);
  ShowDateOrClock();
  return true;
}

bool StartUp(const std::vector<std::string>& args) {
  InitialiseModules();
  ShowStartPictures();
  SetDefaults();
  tui::Scr().Clear();
  tui::Scr().ShowCursor(false);
  SetUpMenuEngine();
  BuildMenu();
  InstallMenuHooks();
  ReadProfile();
  ApplySettings();
  PrepareMenuRun();
  FillDesktop();
  LoadPrinterDriverAtStart();
  ShowInfo();
  ApplyStartArgument(ParseStartArguments(args));
  if (!OpenCurrentBox()) return false;
  if (Config().clock) StartClock();
  if (State().importAtStart) ImportTextFileAtStart(State().importFile);
  return true;
}

// ---- Main loop ----

// The marking commands change the mark sign of the card and the counts in the footer.
void RedrawCardAndFooter() {
  ShowStatus(MenuHelpLine(tui::CurrentMenu(), tui::CurrentMenuEntry()));
  if (cardform::CardFormOpen()) cardform::RedrawCurrentCard();
}

void RunMainLoop() {
  while (true) {
    UpdateMenuTexts();
    tui::DrawMenuBar(true);
    if (!Config().clock) ShowDateOrClock();
    State().quit = false;
    const tui::MenuChoice choice = tui::RunMenu(MainMenu(), State().quit);
    if (State().quit) return;
    DispatchCommand(choice.menu, choice.entry);
    if (State().quit) return;
    if (choice.menu == kMarkieren) RedrawCardAndFooter();
  }
}

// ---- Orderly end ----

void EndOrderly() {
  tui::FinishMenu();
  StopClock();
  Config().cardKey = cardbox::CurrentCard.Vokabel;
  cardbox::CloseBox();
  Config().workFile = cardbox::WorkFileName;
  Config().narrowFilePicker = tui::FilePickerLayout() == tui::PickerLayout::kNarrow;
  tui::PushFooter(Cp("Erstelle Profildatei..."));
  tui::Keys().Present();
  WriteProfile();
  tui::PopFooter();
  tui::Scr().Clear();
  tui::Keys().Present();
}

}  // namespace

void SetUpMenu() {
  SetUpMenuEngine();
  BuildMenu();
  InstallMenuHooks();
  ApplySettings();
  PrepareMenuRun();
}

void PrepareMenuRun() {
  UpdateMenuTexts();
  tui::SelectMenuItem(kDatei, 0);
  tui::ParseMenu(MainMenu());
}

RunState& State() {
  return gState;
}

Settings& Config() {
  return gSettings;
}

StartArgument ParseStartArguments(const std::vector<std::string>& args) {
  StartArgument result;
  for (const std::string& arg : args) {
    if (UpperCp437(arg) == "/NOSTAT") {
      result.noStatus = true;
    } else if (!result.given && !arg.empty()) {
      // The directory part names a real folder and stays as the system spells it; the
      // box name becomes code page 437 like every name typed in the program.
      const std::string path = platform::NormalizeSeparators(arg);
      const std::size_t slash = path.rfind('/');
      const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
      const std::string base = Cp(path.substr(start));
      result.given = true;
      result.importText = UpperCp437(base).find(".TXT") != std::string::npos;
      result.workFile = (path.substr(0, start) + WorkFileName(base)).substr(0, 79);
    }
  }
  return result;
}

void FillDesktop() {
  const tui::ColorSettings& c = tui::Colors();
  tui::Scr().Fill(1, 1, tui::kCols, tui::kRows - 1, kDesktopChar,
                  tui::Attr(c.backFore, c.backBack));
}

void ApplySettings() {
  const Settings& s = Config();
  const tui::ColorSettings& c = tui::Colors();
  tui::SetMenuColours(c.pullFore, c.pullBack, c.pullChar, c.abarBack, c.abarFore, c.abarBack,
                      c.pullFore);
  tui::SetShadowsOn(s.shadows);
  tui::SetMenuShadow(s.shadows);
  tui::SetFilePickerLayout(s.narrowFilePicker ? tui::PickerLayout::kNarrow
                                              : tui::PickerLayout::kWide);
  store::SetStoreFlush(s.flush);
  tui::KeyReader& keys = tui::Keys();
  keys.SetScreenSaverAuto(s.screenSaverAuto);
  keys.Terminal().SetRoundedCorners(s.bioDesign);
  keys.Terminal().SetPalette(s.pastel ? PastelPalette() : platform::StandardPalette());
  // A terminal cannot click; the switch stays off.
  Config().keyClick = false;
}

int RunShell(const std::vector<std::string>& args) {
  if (StartUp(args)) {
    RunMainLoop();
    EndOrderly();
  }
  return 0;
}

void RuntimeErrorExit(int code) {
  const std::string text = code == kRuntimeOutOfMemory
                               ? Cp("Nicht genügend freier Speicher!")
                               : "Laufzeitfehler: " + std::to_string(code) + " Programm gestoppt";
  if (tui::TerminalInstalled()) {
    tui::ShowMessage(text);
    tui::Scr().Clear();
    tui::Keys().Present();
  }
  platform::Halt(0);
}

int RunWortlux(int argc, char** argv, const TerminalFactory& makeTerminal, platform::Clock& clock) {
  std::printf("%s %s - Vokabel-Karteikasten und Vokabeltrainer\n", kProductName, kVersion);
  std::fflush(stdout);
  std::string whyNot;
  std::unique_ptr<platform::Terminal> terminal = makeTerminal(whyNot);
  if (!terminal) {
    std::printf("%s\n", platform::cp437::ToUtf8(whyNot).c_str());
    return 0;
  }
  tui::InstallTerminal(*terminal, clock);
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  int code = 0;
  try {
    code = RunShell(args);
  } catch (const std::bad_alloc&) {
    RuntimeErrorExit(kRuntimeOutOfMemory);
  }
  tui::UninstallTerminal();
  terminal.reset();
  platform::RunCleanups();
  return code;
}

}  // namespace shell
