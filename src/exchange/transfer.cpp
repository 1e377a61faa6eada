#include "exchange/transfer.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "cardbox/cardloader.h"
#include "cardbox/cardwalk.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace exchange {

namespace {

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

void ReportTooLong(const ColumnRecord& record, const std::function<void()>& fieldTooLong) {
  for (int i = 0; i < record.tooLongFields; ++i) Call(fieldTooLong);
}

// Writes the export file in large pieces; remembers the first failure.
class ExportWriter {
 public:
  explicit ExportWriter(const std::string& name) {
    ok_ = platform::Fs().CreateFresh(name, handle_) == platform::kOk;
  }
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  bool Ok() const { return ok_; }
  // Where the next lines go; Commit takes them into the file.
  std::string& Buffer() { return buffer_; }
  void Commit() {
    if (buffer_.size() >= kFlushSize) Flush();
  }

  // Writes what is left and closes; true when everything reached the file.
  bool Close() {
    if (handle_ == platform::kNoHandle) return false;
    Flush();
    ok_ = platform::Fs().Close(handle_) == platform::kOk && ok_;
    handle_ = platform::kNoHandle;
    return ok_;
  }
  ~ExportWriter() { Close(); }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;

  void Flush() {
    if (ok_ && !buffer_.empty()) {
      const platform::IoResult result =
          platform::Fs().Write(handle_, buffer_.data(), buffer_.size());
      ok_ = result.error == platform::kOk && result.bytes == buffer_.size();
    }
    buffer_.clear();
  }

  bool ok_ = false;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::string buffer_;
};

// Puts the finished temporary file in the place of name, under the spelling an older
// file of that name has. Renaming does not replace a file, so the older one goes first;
// the new content is complete in the temporary file by then.
bool ReplaceWith(const std::string& temp, const std::string& name) {
  platform::FileSystem& fs = platform::Fs();
  const std::string existing = fs.Resolve(name);
  if (!existing.empty() && fs.Remove(existing) != platform::kOk) return false;
  return fs.Rename(temp, existing.empty() ? name : existing) == platform::kOk;
}

std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}

bool HasExtension(std::string_view name, std::string_view upper) {
  return platform::cp437::UpperLetters(Extension(name)) == upper;
}

// The separator that the first records of a ".CSV" file use: of ";", "," and TAB the one
// that splits each of them into the same number of fields, most fields first; else the
// one that splits the first record most; else ",".
char GuessCsvSeparator(ImportText& text) {
  constexpr char kCandidates[] = {';', ',', kTab};
  constexpr int kSampleRecords = 10;
  FileSettings ignored;
  char best = ',';
  int bestFields = 1;
  bool bestSteady = false;
  for (const char candidate : kCandidates) {
    text.ReadSettingLines(ignored);
    ColumnRecord record;
    int firstFields = 0;
    bool steady = true;
    for (int n = 0; n < kSampleRecords && !text.AtEnd(); ++n) {
      text.ReadRecord(RecordFormat{candidate, true}, record);
      if (n == 0) firstFields = record.fields;
      steady = steady && record.fields == firstFields;
    }
    if (firstFields < 2) continue;
    if ((steady && !bestSteady) || (steady == bestSteady && firstFields > bestFields)) {
      best = candidate, bestFields = firstFields, bestSteady = steady;
    }
  }
  return best;
}

bool HasText(const ColumnRecord& record) {
  for (int column = 1; column <= kImportColumns; ++column) {
    if (!record.slots[column].empty()) return true;
  }
  return false;
}

// A word as the file spelled it, as a key: the box's word and what stood for its
// replaced characters.
std::string Spelling(const std::string& word, const std::vector<Replacement>& replaced) {
  std::string spelling = word;
  for (const Replacement& r : replaced) {
    spelling += '\0' + std::to_string(r.index) + ':' + std::to_string(r.original);
  }
  return spelling;
}

// Counts a card whose word was there and tells whether only replaced characters made it
// equal: a word of this import under another spelling, or any replaced word.
class PresentWords {
 public:
  void Added(const std::string& word, const std::vector<Replacement>& replaced) {
    if (!replaced.empty()) spellings_.emplace(word, Spelling(word, replaced));
  }
  bool OnlyReplacementMadeEqual(const std::string& word, const std::vector<Replacement>& replaced) {
    const auto it = spellings_.find(word);
    if (it == spellings_.end()) return !replaced.empty();
    return it->second != Spelling(word, replaced);
  }

 private:
  std::unordered_map<std::string, std::string> spellings_;
};

}  // namespace

ImportPlan PlanImport(ImportText& text, char separator, const std::function<void()>& fieldTooLong) {
  ImportPlan plan;
  FileSettings settings;
  text.ReadSettingLines(settings);
  plan.format.separator = settings.separator.value_or(separator);
  plan.format.quotes = !IsUnquotedExportHeader(text.FirstRecordLine(), plan.format.separator);
  ColumnRecord names;
  if (settings.columnNames) {
    names = ReadImportLine(*settings.columnNames, plan.format.separator);
    plan.namesFromSettings = true;
  } else {
    text.ReadRecord(plan.format, names);
    ReportTooLong(names, fieldTooLong);
    plan.firstRecordNamesColumns = NamesExportColumns(names);
  }
  plan.otherColumns = settings.otherColumns;
  plan.assignment = DefaultAssignment(names, plan.otherColumns);
  return plan;
}

ImportPlan PlanImportAtStart(ImportText& text, std::string_view name) {
  const char separator = HasExtension(name, ".CSV") ? GuessCsvSeparator(text) : kTab;
  ImportPlan plan = PlanImport(text, separator, nullptr);
  if (!plan.firstRecordNamesColumns && !plan.namesFromSettings) {
    text.Rewind();
    plan.assignment.columns = ColumnByColumn(plan.otherColumns);
  }
  return plan;
}

namespace {

// Adds the cards of the lines through add(card), which tells whether it was added.
template <typename Add>
ImportCounts AddLines(ImportText& text, const ImportPlan& plan, std::string_view today,
                      const ImportHooks& hooks, const Add& add) {
  ImportCounts counts;
  ColumnRecord record;
  cardbox::CardRecord card;
  CardReplacements replacements;
  PresentWords presentWords;
  while (!text.AtEnd()) {
    text.ReadRecord(plan.format, record);
    ReportTooLong(record, hooks.fieldTooLong);
    BuildImportedCard(record, plan.assignment, today, card, counts.built, replacements);
    if (card.Vokabel.empty()) {
      if (HasText(record)) ++counts.withoutWord;
    } else {
      if (add(card)) {
        ++counts.added;
        counts.replaced += replacements.inCard;
        presentWords.Added(card.Vokabel, replacements.inWord);
      } else {
        ++counts.present;
        if (presentWords.OnlyReplacementMadeEqual(card.Vokabel, replacements.inWord)) {
          if (counts.sameWords.size() < kNamedSameWords) {
            counts.sameWords.push_back({record.line, card.Vokabel});
          }
          ++counts.sameAfterReplacement;
        }
      }
      if (hooks.counted) hooks.counted(counts);
    }
    if (hooks.stopRequested && hooks.stopRequested()) break;
  }
  return counts;
}

}  // namespace

// Into a box without cards the keys are sorted and the indexes built at once at the end,
// which is several times faster than inserting every key; the box is the same.
ImportCounts ImportLines(cardbox::BoxFiles& box, ImportText& text, const ImportPlan& plan,
                         std::string_view today, const ImportHooks& hooks) {
  if (!cardbox::HoldsNoCards(box)) {
    return AddLines(text, plan, today, hooks, [&box](const cardbox::CardRecord& card) {
      return cardbox::WriteCard(box, card, card.Vokabel, true);
    });
  }
  cardbox::CardLoader loader(box);
  loader.ExpectCards(text.RecordsLeftByLineFeeds());
  const ImportCounts counts = AddLines(
      text, plan, today, hooks,
      [&loader](const cardbox::CardRecord& card) { return loader.Add(card, card.Vokabel); });
  if (hooks.recordsRead) hooks.recordsRead();
  loader.Finish();
  return counts;
}

bool ImportTextAtStart(cardbox::BoxFiles& box, const std::string& name, std::string_view today,
                       const ImportHooks& hooks, ImportCounts& counts) {
  ImportText text;
  if (!text.Load(name)) return false;
  const ImportPlan plan = PlanImportAtStart(text, name);
  counts = ImportLines(box, text, plan, today, hooks);
  return true;
}

std::string ExportTempName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? name.substr(0, dot) : name) + ".$$$";
}

bool ExportCards(cardbox::BoxFiles& box, const std::string& name, const ExportFormat& format,
                 const ExportHooks& hooks, long long& written) {
  written = 0;
  const std::string temp = ExportTempName(name);
  bool ok = false;
  {
    ExportWriter writer(temp);
    writer.Buffer() = ExportHeaderLine(format);
    cardbox::CardWalk walk(box);
    cardbox::CardRecord card;
    std::string word;
    while (writer.Ok()) {
      const bool next = walk.Next(card, word);
      Call(hooks.step);
      if (!next) break;
      AppendExportLine(card, format, writer.Buffer());
      writer.Commit();
      ++written;
      if (hooks.stopRequested && hooks.stopRequested()) break;
    }
    ok = writer.Close();
  }
  ok = ok && ReplaceWith(temp, name);
  if (!ok) platform::Fs().Remove(temp);
  return ok;
}

std::string ImportCounterText(long long count) {
  constexpr long long kShownWhole = 999999, kShownInThousands = 99999999;
  char text[32];
  if (count <= kShownWhole) {
    std::snprintf(text, sizeof text, "%6lld", count);
  } else if (count <= kShownInThousands) {
    std::snprintf(text, sizeof text, "%5lldk", count / 1000);
  } else {
    std::snprintf(text, sizeof text, "%5lldM", std::min(count / 1000000, 99999LL));
  }
  return text;
}

}  // namespace exchange
