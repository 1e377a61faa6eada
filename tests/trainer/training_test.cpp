/*
 * Plays whole training runs against a scripted terminal and checks what the user saw and what the
 * box kept. A test puts cards into the box, sets what it needs and queues the keys ahead of Run(),
 * since nothing can be typed while the run is under way. The looks are numbered in the order the
 * script takes them, so one more Look() shifts the indices of those after it. The checks then read
 * the looks, the stored cards and the temporary files, which must be gone however the run ended.
 * Tests of failures and sound swap in their own file system, audio device or service for the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/audio.h"
#include "platform/fault_filesystem.h"
#include "speech/sound_files.h"
#include "speech/speech.h"
#include "speech/vocfile.h"
#include "trainer/trainer.h"
#include "training_fixture.h"
#include "tui/dialogs.h"

namespace trainer {
namespace {

constexpr std::uint64_t kSeed = 42;

// The middle row of the score box as the screen shows it.
std::string ScoreRow(int given, int right, int wrong, int grade, int percent) {
  // Right-aligned with blanks, so 66 in a width of 3 becomes " 66". The number must fit the width,
  // as the subtraction is unsigned.
  const auto aligned = [](int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), ' ') + digits;
  };
  return "│ Anzahl  " + aligned(given, 4) + " │ Richtig " + aligned(right, 4) + " √│ Falsch " +
         aligned(wrong, 4) + " f│ Note  " + std::to_string(grade) + " │  " + aligned(percent, 3) +
         "%  │";
}

class RunTest : public TrainingTest {
 protected:
  void Run() { RunTraining(session_, kSeed); }
  bool TemporaryFilesLeft() const {
    return std::filesystem::exists("TEST.ABF") || std::filesystem::exists("WL2TEMP.$$$");
  }
  // The look at the end message ("Das Training ist beendet."), then the key that closes it.
  void Ending() { Look().Key(key::kEnter); }
  // The same in a run with wrong answers: then the list of the cards missed closes too.
  void EndingWithMissed() {
    Ending();
    Look().Key(key::kEsc);
  }
};

TEST_F(RunTest, OneAttemptShowsTheSolutionAtOnce) {
  Add("Hund", "dog");
  ShowFirstCard();
  Look();
  Answer("Katze");
  Look().Key(key::kEnter);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());

  const std::string asked = Looks()[0].screen;
  EXPECT_TRUE(Shows(asked, "Vokabel......." + std::string(60, '?')));
  EXPECT_TRUE(Shows(asked, "Übersetzungen.dog "));
  EXPECT_TRUE(Shows(asked, "      1. Abfrage von      1 "));
  EXPECT_TRUE(Shows(asked,
                    " 1. Versuch von 1        │ Strg-A Ascii │ Strg-S Sonderz.│ F1 Hilfe │ "
                    "ESC Weiter"));
  EXPECT_TRUE(Looks()[0].poolFile);
  EXPECT_FALSE(Looks()[0].numberFile);

  const std::string judged = Looks()[1].screen;
  EXPECT_TRUE(Shows(judged, "Vokabel.......Hund "));
  EXPECT_TRUE(Shows(judged, "Ihre Eingabe..Katze "));
  EXPECT_TRUE(Shows(judged, ScoreRow(1, 0, 1, 6, 0)));
  EXPECT_TRUE(Shows(judged, "f │ ")) << judged;
  EXPECT_TRUE(Shows(judged, "│ [R]ichtig │ [E]dit │ TASTE Weiter │ ESC Ende"));

  EXPECT_TRUE(Shows(Looks()[2].screen, "Das Training ist beendet."));
  EXPECT_TRUE(Shows(Looks()[2].screen, "Mit einer [Taste] bestätigen"));
  EXPECT_FALSE(TemporaryFilesLeft());
  const cardbox::CardRecord card = Stored("Hund");
  EXPECT_EQ(card.Falsch, 1);
  EXPECT_EQ(card.Richtig, 0);
  // Add() had stored 010193; the run replaces it with the day on the scripted clock.
  EXPECT_EQ(card.LetzteAbfrage, "241224");
  // The card form is back with the card as the box now holds it.
  EXPECT_TRUE(cardform::CardFormOpen());
  EXPECT_EQ(session_.card.Falsch, 1);
}

TEST_F(RunTest, SecondAttemptAfterAWrongOneAndTheScore) {
  session_.settings.attempts = 3;
  Add("Hund", "dog");
  Answer("Katze");
  Look().Key(key::kEnter);  // wrong: the word stays hidden
  Look();
  Answer("hund");
  Look().Key(key::kEnter);
  // The card came right in the end, so it isn't among those missed and no list follows.
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Vokabel......." + std::string(60, '?')));
  EXPECT_TRUE(Shows(Looks()[0].screen, ScoreRow(1, 0, 1, 6, 0)));
  EXPECT_TRUE(Shows(Looks()[1].screen, " 2. Versuch von 3 "));
  const std::string right = Looks()[2].screen;
  EXPECT_TRUE(Shows(right, "Vokabel.......Hund "));
  // The score counts attempts, not cards: one wrong and one right answer to a single card make 2
  // given, 50 % and grade 5. Both also go into the card's own counts.
  EXPECT_TRUE(Shows(right, ScoreRow(2, 1, 1, 5, 50)));
  EXPECT_TRUE(Shows(right, "√ │ "));
  EXPECT_TRUE(Shows(right, "│ [E]ditieren │ TASTE Weiter │ ESC Ende"));
  const cardbox::CardRecord card = Stored("Hund");
  EXPECT_EQ(card.Falsch, 1);
  EXPECT_EQ(card.Richtig, 1);
}

TEST_F(RunTest, EmptyAnswerUsesUpTheAttempts) {
  session_.settings.attempts = 3;
  Add("Hund", "dog");
  // Blanks alone count as no answer. The solution appears although two attempts are left, and the
  // card gets one wrong answer, not three.
  Term().Type("   ").Key(key::kEnter);
  Look().Key(key::kEnter);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Vokabel.......Hund "));  // the solution at once
  EXPECT_TRUE(Shows(Looks()[1].screen, "Das Training ist beendet."));
  EXPECT_EQ(Stored("Hund").Falsch, 1);
}

TEST_F(RunTest, FastTrainingWaitsOnlyAfterAWrongAnswer) {
  session_.settings.SetTraining(session::kQuickTraining, true);
  // With these two switches the word is shown and the translation typed, the reverse of the tests
  // above.
  session_.settings.SetTraining(session::kAskWord, false);
  session_.settings.SetTraining(session::kAskTranslation, true);
  // All three share one translation, so the script fits whatever order the cards are drawn in.
  Add("eins", "gleich");
  Add("zwei", "gleich");
  Add("drei", "gleich");
  Answer("gleich");  // right: the next card follows without a key
  Answer("anders");
  Look().Key('x');  // wrong: a key is needed
  Answer("gleich");
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Übersetzungen.gleich "));
  EXPECT_TRUE(Shows(Looks()[0].screen, "Vokabel.......zwei ") ||
              Shows(Looks()[0].screen, "Vokabel.......eins ") ||
              Shows(Looks()[0].screen, "Vokabel.......drei "));
  // Two of three is 66.67 %, which is cut to 66 and not rounded up.
  EXPECT_TRUE(Shows(Looks()[1].screen, ScoreRow(3, 2, 1, 4, 66)));
  int right = 0;
  int wrong = 0;
  for (const char* word : {"eins", "zwei", "drei"}) {
    right += Stored(word).Richtig;
    wrong += Stored(word).Falsch;
  }
  EXPECT_EQ(right, 2);
  EXPECT_EQ(wrong, 1);
}

TEST_F(RunTest, RichtigTurnsTheAttemptRightInScoreAndStatistics) {
  session_.settings.SetTraining(session::kUnmarkWhenRight, true);
  Add("Hund", "dog");
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Hund"));
  Answer("Katze");
  // The attempt is first judged wrong. J in answer to the question turns it round, so neither
  // score nor card keeps a wrong answer, and the run goes on without a further key.
  Term().Key('r');
  Look().Key('J');
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string question = Looks()[0].screen;
  EXPECT_TRUE(Shows(question, "Als richtige Lösung für die Vokabel ist gespeichert:"));
  EXPECT_TRUE(Shows(question, "Als richtige Lösung für die Übersetzung ist gespeichert:"));
  EXPECT_TRUE(Shows(question, "Soll Ihre Eingabe als richtig vermerkt werden?"));
  EXPECT_TRUE(Shows(Looks()[1].screen, ScoreRow(1, 1, 0, 1, 100)));
  const cardbox::CardRecord card = Stored("Hund");
  EXPECT_EQ(card.Richtig, 1);
  EXPECT_EQ(card.Falsch, 0);
  EXPECT_FALSE(cardbox::IsMarked(session_.box.files, "Hund"));
}

// Five long translations, joined by blanks, are broken into lines inside the window
// instead of being cut where the screen ends.
TEST_F(RunTest, RichtigShowsLongTranslationsOnAsManyLinesAsTheyNeed) {
  // Written directly, as Add() fills only the first translation.
  cardbox::CardRecord card;
  card.Vokabel = "Hund";
  card.Uebersetzung1 = "dog, the domestic animal kept as a pet";
  card.Uebersetzung2 = "hound, a dog bred for hunting";
  card.Uebersetzung3 = "cur, a worthless dog of mixed breed";
  card.Uebersetzung4 = "canine, the family of dogs and wolves";
  card.Uebersetzung5 = "mutt, a dog of no particular breed at all";
  card.LetzteAbfrage = "010193";
  cardbox::WriteCard(session_.box.files, card, card.Vokabel, true);
  Answer("Katze");
  Term().Key('r');
  // N lets the answer stand as wrong, so the list of the cards missed follows the end message.
  Look().Key('N');
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string question = Looks()[0].screen;
  // The lines break between words, even inside a translation: the first holds 60 characters, and
  // "hunting" would make it 68.
  for (const char* part : {"dog, the domestic animal kept as a pet hound, a dog bred for      ",
                           "hunting cur, a worthless dog of mixed breed canine, the family of",
                           "dogs and wolves mutt, a dog of no particular breed at all        ",
                           "Soll Ihre Eingabe als richtig vermerkt werden?"}) {
    EXPECT_TRUE(Shows(question, part)) << part << "\n" << question;
  }
}

TEST_F(RunTest, RepeatingWrongCardsEndsOnlyWithEsc) {
  session_.settings.SetTraining(session::kRepeatWrong, true);
  Add("Hund", "dog");
  // The card stays in the pool after a wrong answer, so a box with one card keeps asking it. Five
  // rounds here and one below make 6 questions for 1 card, and each adds a wrong answer to it.
  for (int i = 0; i < 5; ++i) {
    Answer("Katze");
    Term().Key(key::kEnter);
  }
  Look();
  Answer("Katze");
  Term().Key(key::kEsc);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "      6. Abfrage von      1 "));
  EXPECT_TRUE(Shows(Looks()[1].screen, "Das Training ist beendet."));
  EXPECT_EQ(Stored("Hund").Falsch, 6);
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_F(RunTest, EscEndsTheRunAndRemovesBothFiles) {
  // Principle 2 is the one that draws by record number, so both temporary files exist during the
  // run.
  session_.settings.randomPrinciple = 2;
  Add("eins", "one");
  Add("zwei", "two");
  Add("drei", "three");
  Look();
  Answer("falsch");
  // Esc on the first judged answer ends the run with two cards unasked; the end message and the
  // list still come.
  Term().Key(key::kEsc);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Looks()[0].poolFile);
  EXPECT_TRUE(Looks()[0].numberFile);
  EXPECT_FALSE(TemporaryFilesLeft());
  EXPECT_TRUE(Shows(Looks()[0].screen, "      1. Abfrage von      3 "));
}

TEST_F(RunTest, ScriptEndingMidRunStillRemovesTheFiles) {
  session_.settings.randomPrinciple = 2;
  Add("eins", "one");
  // The script is empty, so a wait for a key throws out of RunTraining(), and the files have to go
  // while the exception unwinds the run.
  EXPECT_THROW(Run(), tui::testing::ScriptExhausted);
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_F(RunTest, EscDuringThePreparationKeepsWhatWasWritten) {
  session_.settings.randomPrinciple = 2;
  Add("Hund", "dog");
  Term().Key(key::kEsc);  // typed ahead: the walk stops at once
  // No answer is queued: after the message the run goes straight to its end.
  Look().Key(key::kEnter);
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Lernvorbereitung abgebrochen!"));
  EXPECT_TRUE(Shows(Looks()[1].screen, "Das Training ist beendet."));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_F(RunTest, FailedCopyIsReportedAndLeavesNothing) {
  std::unique_ptr<platform::FileSystem> posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem faults(*posix);
  platform::SetFs(&faults);
  Add("Hund", "dog");
  // Armed after Add(), so the failure falls into the run and not into writing the card.
  faults.FailNth(platform::FaultOp::kOpen, 2, platform::FaultKind::kError);  // the pool file
  // One key closes the message and Run() returns: a run that could not start has no end message.
  Look().Key(key::kEnter);
  Run();
  // Taken out while the local object still exists, and before Stored() reads the box.
  platform::SetFs(nullptr);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(
      Shows(Looks()[0].screen, "Fehler beim Kopieren der Lerndatei. Evtl. nicht genug Platz!?"));
  EXPECT_FALSE(TemporaryFilesLeft());
  EXPECT_EQ(Stored("Hund").Falsch, 0);
}

TEST_F(RunTest, PoolEmptyBeforeTheCountSaysSo) {
  Add("Hund", "dog");
  // The run expects as many cards as this count says. After the one real card it looks for
  // another, finds the pool empty, reports that and ends as usual, with the answer already given
  // kept.
  session_.box.files.cardCount = 2;  // a count that is off, as after a damaged run
  session_.settings.SetTraining(session::kQuickTraining, true);
  Answer("Hund");
  Look().Key(key::kEnter);
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Lesen des ersten Datensatzes fehlgeschlagen!!!"));
  EXPECT_EQ(Stored("Hund").Richtig, 1);
}

TEST_F(RunTest, OnlyMarkedWithNoneMarked) {
  session_.settings.SetTraining(session::kOnlyMarked, true);
  Add("Hund", "dog");
  // The message is all this run shows; no card is asked and no end message follows.
  Look().Key(key::kEnter);
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Es sind keine Karten markiert!"));
  EXPECT_FALSE(TemporaryFilesLeft());
  EXPECT_EQ(Stored("Hund").Falsch, 0);
}

TEST_F(RunTest, OnlyMarkedAsksTheMarkedCards) {
  session_.settings.SetTraining(session::kOnlyMarked, true);
  session_.settings.SetTraining(session::kQuickTraining, true);
  Add("Hund", "dog");
  Add("Katze", "cat");
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Katze"));
  Answer("Katze");
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Stored("Katze").Richtig, 1);
  EXPECT_EQ(Stored("Hund").Richtig, 0);
}

TEST_F(RunTest, ArticleSwitchWithoutUsableWordsIsTurnedOff) {
  session_.settings.SetTraining(session::kIgnoreArticlesOff, true);
  // A list with just "a " counts as having nothing to leave out, so the run says so, turns the
  // setting off and still goes on to the question.
  session_.box.layout.articles[0] = "a ";
  Add("Hund", "dog");
  Look().Key(key::kEnter);
  Answer("Hund");
  Term().Key(key::kEnter);
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(
      Shows(Looks()[0].screen, "Keine Art./Inf. vorhanden, die nicht beachtet werden könnten!"));
  EXPECT_FALSE(session_.settings.Training(session::kIgnoreArticlesOff));
}

TEST_F(RunTest, ListedWordsAreLeftOut) {
  // True means that listed words are left out, whatever the constant's name suggests: "Hund" is
  // then a right answer for "der Hund".
  session_.settings.SetTraining(session::kIgnoreArticlesOff, true);
  session_.box.layout.articles[0] = "der ";
  Add("der Hund", "dog");
  Answer("Hund");
  Term().Key(key::kEnter);
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Stored("der Hund").Richtig, 1);
}

TEST_F(RunTest, HiddenErrorsCoverTheTypedAnswer) {
  session_.settings.SetTraining(session::kHideWrongAnswers, true);
  Add("Hund", "dog");
  Answer("Katze");
  Look().Key(key::kEnter);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(
      Shows(Looks()[0].screen, "Ihre Eingabe..wird versteckt, damit sich Fehler nicht einprägen"));
  EXPECT_FALSE(Shows(Looks()[0].screen, "Katze"));
}

TEST_F(RunTest, EditOnTheSpotKeepsTheEditAndCountsTheAttempt) {
  Add("Hund", "dog");
  Answer("Katze");
  Term().Key('e');
  Look();
  // The text goes in ahead of what the first translation holds, so "dog" becomes "hound; dog".
  Term().Type("hound; ").Key(key::kEsc);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(
      Shows(Looks()[0].screen, "F1 Hilfe │ Strg-A Ascii │ Strg-S Sonderz. │ESC Editorende"));
  const cardbox::CardRecord card = Stored("Hund");
  EXPECT_EQ(card.Uebersetzung1, "hound; dog");
  // The edit and the count go to the same stored card, and neither may overwrite the other.
  EXPECT_EQ(card.Falsch, 1);
}

TEST_F(RunTest, SampleAtTheFirstAttemptAndOnF9) {
  std::vector<std::string> played;
  // Takes the place of the sample command and just notes the word, so the calls can be counted
  // without a sound file.
  session_.services.runEntryOnCard = [&played](session::Session&, session::EntryId entry,
                                               cardbox::CardRecord& card) {
    EXPECT_EQ(entry, session::EntryId::kPlaySample);
    played.push_back(card.Vokabel);
  };
  session_.settings.vocOutput = 2;
  session_.settings.SetTraining(session::kUseSamples, true);
  Add("Hund", "dog");
  {
    // Add() sets no sample name, so the card is read back, given one and replaced before the run.
    cardbox::CardRecord card = Stored("Hund");
    card.Soundblaster = "HUND";
    cardbox::ReplaceCard(session_.box.files, card, "Hund");
  }
  Look();
  Answer("Katze");
  Term().Key(key::kF9).Key(key::kEnter);
  EndingWithMissed();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  // Once by itself at the first attempt and once for F9 on the judged answer.
  EXPECT_EQ(played, (std::vector<std::string>{"Hund", "Hund"}));
  EXPECT_TRUE(Shows(Looks()[0].screen, " 1. Versuch von 1 │ F9 ♫ │ Strg-A Ascii"));
  EXPECT_EQ(session_.card.Vokabel, "Hund");
}

// F9 in the middle of typing the answer plays the card's sample through the sample
// command (into the WAV sink); the answer field goes on with what was typed.
TEST_F(RunTest, F9WhileTheAnswerIsTypedPlaysTheSampleAndTheAnswerGoesOn) {
  session_.services.runEntryOnCard = [](session::Session& s, session::EntryId entry,
                                        cardbox::CardRecord& card) {
    if (entry == session::EntryId::kPlaySample) speech::PlaySample(s, card);
  };
  session_.settings.vocOutput = 2;
  session_.settings.SetTraining(session::kUseSamples, false);  // only F9 plays
  session_.settings.SetTraining(session::kSpeakArticles, false);
  speechtest::WriteBytes("HUND.VOC",
                         speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(300, 200)}));
  Add("Hund", "dog");
  {
    cardbox::CardRecord card = Stored("Hund");
    card.Soundblaster = "HUND";
    cardbox::ReplaceCard(session_.box.files, card, "Hund");
  }
  std::unique_ptr<platform::AudioDevice> wav = platform::MakeWavAudioDevice("snd", Term().Clock());
  ASSERT_NE(wav, nullptr);
  platform::SetAudio(wav.get());
  // This wait takes a look as well, so the looks are found by their text further down and not by
  // number.
  Term().Type("Hu").Key(key::kF9).Wait(100);
  Look();
  Term().Type("nd").Key(key::kEnter);
  Look().Key(key::kEnter);
  Ending();
  Run();
  // The device is a local object, so it is unhooked before it is destroyed.
  platform::SetAudio(nullptr);
  EXPECT_TRUE(Term().ScriptEmpty());

  ASSERT_TRUE(std::filesystem::exists("snd/0001.wav"));
  // All 300 samples of the VOC file arrive in the WAV file, and the missing second file shows that
  // the sample was played once.
  EXPECT_EQ(speechtest::ReadWav("snd/0001.wav").Samples(), 300u);
  EXPECT_FALSE(std::filesystem::exists("snd/0002.wav"));
  // Back in the field: the typed part and the run's footer stand as before.
  const std::string resumed = LookWith("Ihre Eingabe..Hu ");
  EXPECT_TRUE(Shows(resumed, " 1. Versuch von 1 │ F9 ♫ │ Strg-A Ascii")) << resumed;
  EXPECT_TRUE(Shows(LookWith("Ihre Eingabe..Hund "), ScoreRow(1, 1, 0, 1, 100)));
  EXPECT_EQ(Stored("Hund").Richtig, 1);
}

// F1 shows the run's help while the answer is typed and while the run waits after an
// answer; Esc goes back to where the run was, with the typed text and the judged screen.
TEST_F(RunTest, F1ShowsTheRunsHelpInTheAnswerFieldAndAfterAnAnswer) {
  // The title is converted to CP437 on its way into the file, while the looks are compared in
  // UTF-8.
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << Cp("* 9 4\r\n.Während des Trainings\r\nText\r\n");
  Add("Hund", "dog");
  Term().Type("Hu").Key(key::kF1);
  Look().Key(key::kEsc);
  Look();
  Term().Type("nd").Key(key::kEnter);
  Term().Key(key::kF1);
  // Esc closes the help alone. On the judged answer the same key would end the run, which is why
  // Looks()[3] must show that the run is still waiting there.
  Look().Key(key::kEsc);
  Look().Key(key::kEnter);
  Ending();
  Run();
  EXPECT_TRUE(Term().ScriptEmpty());
  ASSERT_EQ(Looks().size(), 5u);
  for (int i : {0, 2}) {
    EXPECT_TRUE(Shows(Looks()[i].screen, "M/ Während des Trainings ")) << Looks()[i].screen;
  }
  EXPECT_TRUE(Shows(Looks()[1].screen, "Ihre Eingabe..Hu "));
  EXPECT_FALSE(Shows(Looks()[1].screen, "M/ Während des Trainings "));
  // After the help the run still waits on the judged answer.
  EXPECT_TRUE(Shows(Looks()[3].screen, "│ [E]ditieren │ TASTE Weiter │ ESC Ende"));
  EXPECT_TRUE(Shows(Looks()[3].screen, ScoreRow(1, 1, 0, 1, 100)));
  EXPECT_FALSE(Shows(Looks()[3].screen, "M/ Während des Trainings "));
  EXPECT_TRUE(Shows(Looks()[4].screen, "Das Training ist beendet."));
}

TEST_F(RunTest, TonesOnTheAudioDeviceOrTheBell) {
  session_.settings.SetTraining(session::kSoundSignals, true);
  session_.settings.SetTraining(session::kAskWord, false);
  session_.settings.SetTraining(session::kAskTranslation, true);
  Add("eins", "gleich");
  Add("zwei", "gleich");
  Answer("gleich");
  Term().Key(key::kEnter);
  Answer("anders");
  Term().Key(key::kEnter);
  EndingWithMissed();
  std::unique_ptr<platform::AudioDevice> wav =
      platform::MakeWavAudioDevice((scratch_.Path() / "sound").string(), Term().Clock());
  ASSERT_NE(wav, nullptr);
  platform::SetAudio(wav.get());
  Run();
  platform::SetAudio(nullptr);
  EXPECT_TRUE(Term().ScriptEmpty());
  // Right: 150 Hz for 50 ms, then 400 Hz for 50 ms; wrong: 100 Hz for 100 ms.
  struct Tone {
    const char* file;
    int hz;
    std::int64_t ms;
  };
  // Each tone goes to a file of its own, numbered in order: two for the right answer, then one for
  // the wrong.
  for (const Tone& tone :
       {Tone{"0001.wav", 150, 50}, Tone{"0002.wav", 400, 50}, Tone{"0003.wav", 100, 100}}) {
    const std::filesystem::path file = scratch_.Path() / "sound" / tone.file;
    ASSERT_TRUE(std::filesystem::exists(file)) << tone.file;
    const platform::PcmSound sound = speechtest::ReadWav(file);
    EXPECT_NEAR(static_cast<double>(sound.Samples()), sound.rate * tone.ms / 1000.0, 1.0)
        << tone.file;
    int risingEdges = 0;
    // Each rise from one sample to the next counts as an edge, which fits only a wave that has two
    // levels.
    for (std::size_t i = 1; i < sound.data.size(); ++i)
      risingEdges += sound.data[i] > sound.data[i - 1];
    // Whole periods only: the count of a tone's time falls short by at most one edge.
    const int periods = static_cast<int>(tone.hz * tone.ms / 1000);
    EXPECT_GE(risingEdges, periods - 1) << tone.file;
    EXPECT_LE(risingEdges, periods) << tone.file;
  }
  EXPECT_FALSE(std::filesystem::exists(scratch_.Path() / "sound" / "0004.wav"));
  EXPECT_EQ(Term().Bells(), 0);

  // Without a device that sounds, the bell rings once an answer.
  Answer("gleich");
  Term().Key(key::kEnter);
  Answer("anders");
  Term().Key(key::kEnter);
  EndingWithMissed();
  Run();
  // One ring for each answer, although a right one has two tones on a device.
  EXPECT_EQ(Term().Bells(), 2);
}

TEST_F(RunTest, BothDirectionsAreAsked) {
  // This comes on top of the direction that is already on, so either one can be asked.
  session_.settings.SetTraining(session::kAskTranslation, true);
  session_.settings.SetTraining(session::kQuickTraining, true);
  for (int i = 0; i < 12; ++i) Add("w" + std::to_string(i), "t" + std::to_string(i));
  for (int i = 0; i < 12; ++i) {
    Look();
    // "?" is wrong for each card in either direction, so the script needn't know the draw. A wrong
    // answer waits for a key even in quick training, hence the Enter after it.
    Answer("?");
    Term().Key(key::kEnter);
  }
  EndingWithMissed();
  Run();
  int askedWord = 0;
  int askedTranslation = 0;
  // The type needs its qualifier here, since the fixture's method Look() hides it.
  for (const trainer::Look& look : Looks()) {
    if (Shows(look.screen, "Vokabel......." + std::string(60, '?'))) ++askedWord;
    if (Shows(look.screen, "Übersetzungen." + std::string(60, '?'))) ++askedTranslation;
  }
  EXPECT_GT(askedWord, 0);
  EXPECT_GT(askedTranslation, 0);
  // A look at a question shows one of the two fields covered, and those at the end of the run show
  // neither, so the sum is the number of cards.
  EXPECT_EQ(askedWord + askedTranslation, 12);
}

}  // namespace
}  // namespace trainer
