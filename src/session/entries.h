// The entries of the program's menu, by name. A command that runs another entry's
// command (the list plays the sample of its cursor card, the trainer the sample of the
// card asked) names the entry here; the shell's menu table (shell/menutable.cpp) gives
// every entry its place, text, help line, command and keys.
#pragma once

#include <cstdint>

namespace session {

enum class EntryId : std::uint8_t {
  // Datei
  kSelectBox,
  kNewBox,
  kShowDirectory,
  kDeleteBox,
  kRenameBox,
  kLoadBox,
  kImportText,
  kExportText,
  kClearStatistics,
  kNovaTris,
  kCalendar,
  kScreenSaverNow,
  kEnd,
  // Karte
  kEditCard,
  kNewCard,
  kDeleteCard,
  kRestoreCard,
  kDuplicateCard,
  kWriteCardToBox,
  kManyNewCards,
  kChangeWord,
  kEditTranslations,
  kEditDescriptions,
  kEditHelpTexts,
  kEditSoundblasterName,
  kEditVoicemakerName,
  kEditCardStatistics,
  // Suchen
  kFindExactWord,
  kSearchWordPart,
  kSearchTranslations,
  kSearchExplanations,
  kNextCard,
  kPrevCard,
  kFirstCard,
  kLastCard,
  kWordList,
  // Markieren
  kMarkCard,
  kUnmarkCard,
  kMarkByWordPart,
  kMarkByTranslations,
  kMarkByExplanations,
  kMarkBySampleFiles,
  kMarkByStatistics,
  kClearAllMarks,
  kMarkAll,
  kInvertMarks,
  kNextMarkedCard,
  kPrevMarkedCard,
  kDeleteMarkedCards,
  kWriteMarkedToBox,
  kMarkedWordList,
  // Drucken
  kPrintCurrentCard,
  kPrintMarkedCards,
  kPrintAllCards,
  kPrintMarkedList,
  kPrintAllList,
  kListPrintSettings,
  // Lernen
  kStartTraining,
  kComparisonOptions,
  kSwitchOnlyMarked,
  kSwitchUnmarkWhenRight,
  kSwitchShowDescription,
  kSwitchShowHelp1,
  kSwitchShowHelp2,
  kSwitchRepeatWrong,
  kSwitchAskWord,
  kSwitchAskTranslation,
  kSwitchSoundSignals,
  kSwitchHideWrongAnswers,
  kSwitchQuickTraining,
  kSwitchUseSamples,
  kAttempts,
  kRandomPrinciple,
  kGradeTable,
  kArticleList,
  // Sprache
  kPlaySample,
  kPlayAllSamples,
  kListAllSamples,
  kRecordSample,
  kRenameSamples,
  kDeleteSamples,
  kSwitchSpeakArticles,
  kSampleSpeed,
  kSprOutput,
  kVocOutput,
  kRecordRate,
  // Einst.
  kPalettes,
  kScreenColours,
  kSwitchPastel,
  kMacros,
  kSwitchShadows,
  kSwitchClock,
  kSwitchScreenSaver,
  kSwitchBioDesign,
  kScreenFont,
  kSwitchKeyClick,
  kSwitchDataBuffer,
  kPrinterDriver,
  kEditPrinterDriver,
  kCardSize,
  kUserLayout,
  kStandardLayout,
  kInfo,
};

// Number of entries (the last one's value + 1).
inline constexpr int kEntryCount = static_cast<int>(EntryId::kInfo) + 1;

}  // namespace session
