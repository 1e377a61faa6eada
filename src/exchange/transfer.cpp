#include "exchange/transfer.h"

#include <algorithm>
#include <cstdio>

#include "cardbox/cardloader.h"
#include "cardbox/cardwalk.h"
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
  ExportWriter(const std::string& name, bool utf8) : utf8_(utf8) {
    ok_ = platform::Fs().CreateFresh(name, handle_) == platform::kOk;
  }
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  bool Ok() const { return ok_; }
  // Where the next line goes (CP437); Commit takes it into the file.
  std::string& Line() { return line_; }
  void Commit() {
    if (utf8_) {
      AppendCp437AsUtf8(line_, buffer_);
    } else {
      buffer_ += line_;
    }
    line_.clear();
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

  bool utf8_;
  bool ok_ = false;
  platform::FileHandle handle_ = platform::kNoHandle;
  std::string line_;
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

}  // namespace

ImportPlan PlanImport(ImportText& text, char separator, const std::function<void()>& fieldTooLong) {
  ImportPlan plan;
  plan.separator = separator;
  long long ignored = 0;
  text.Rewind();
  const std::string_view firstLine = text.NextLine(ignored);
  plan.quoted = IsQuotedFile(firstLine, separator);
  const ColumnRecord record = ReadImportLine(firstLine, separator, plan.quoted);
  ReportTooLong(record, fieldTooLong);
  plan.assignment = DefaultAssignment(record);
  return plan;
}

namespace {

// Adds the cards of the lines through add(card), which tells whether it was added.
template <typename Add>
ImportCounts AddLines(ImportText& text, const ImportPlan& plan, std::string_view today,
                      const ImportHooks& hooks, const Add& add) {
  ImportCounts counts;
  cardbox::CardRecord card;
  while (!text.AtEnd()) {
    const std::string_view line = text.NextLine(counts.unmappable);
    const ColumnRecord record = ReadImportLine(line, plan.separator, plan.quoted);
    ReportTooLong(record, hooks.fieldTooLong);
    BuildImportedCard(record, plan.assignment, today, card, counts.built);
    if (!card.Vokabel.empty()) {
      ++(add(card) ? counts.added : counts.present);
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
  const ImportCounts counts = AddLines(
      text, plan, today, hooks,
      [&loader](const cardbox::CardRecord& card) { return loader.Add(card, card.Vokabel); });
  loader.Finish();
  return counts;
}

bool ImportTextAtStart(cardbox::BoxFiles& box, const std::string& name, std::string_view today,
                       const ImportHooks& hooks, ImportCounts& counts) {
  ImportText text;
  if (!text.Load(name)) return false;
  const ImportPlan plan = PlanImport(text, kTab, hooks.fieldTooLong);
  counts = ImportLines(box, text, plan, today, hooks);
  return true;
}

std::string ExportTempName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? name.substr(0, dot) : name) + ".$$$";
}

bool ExportCards(cardbox::BoxFiles& box, const std::string& name, const ExportOptions& options,
                 const ExportHooks& hooks, long long& written) {
  written = 0;
  const std::string temp = ExportTempName(name);
  bool ok = false;
  {
    ExportWriter writer(temp, options.utf8);
    writer.Line() = ExportHeaderLine(options.format);
    writer.Commit();
    cardbox::CardWalk walk(box);
    cardbox::CardRecord card;
    std::string word;
    while (writer.Ok()) {
      const bool next = walk.Next(card, word);
      Call(hooks.step);
      if (!next) break;
      AppendExportLine(card, options.format, writer.Line());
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
