/*
 * Loads and saves the active driver, opens the output its target selects and turns code page 437
 * text into what that output takes: translated bytes with driver codes, or UTF-8. PrintLine and
 * PrintCodes pass text through ConvertLine to SendToPrinter, which writes the text file or goes
 * through the port. OpenOutput sets target_ and port_ and has to run before anything is sent. A
 * failing port is tried again until the user gives up; then aborted_ silences the port sends until
 * ClearAbort.
 */
#include "print/printer.h"

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/datadir.h"
#include "platform/filesystem.h"

namespace print {

namespace {

std::string DriverFileName(const std::string& name) {
  return DriverFileBase(name) + ".PRN";
}

// Where name + ".PRN" is found: the current directory first, then the data directory.
std::string FindDriverFile(const std::string& name) {
  const std::string file = DriverFileName(name);
  if (DriverFileBase(name).empty()) return "";
  if (platform::Fs().Exists(file)) return file;
  const std::string shipped = platform::ProgramDataDirectory() + "/" + file;
  if (platform::Fs().Exists(shipped)) return shipped;
  return "";
}

// The driver's bytes, or nothing when they cannot be read.
std::optional<std::string> ReadDriverImage(const std::string& path) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(path, platform::OpenMode::kRead, h) != platform::kOk) return std::nullopt;
  std::string content(kDriverFileSize, '\0');
  const platform::IoResult read = fs.Read(h, content.data(), content.size());
  fs.Close(h);
  // A short read counts as unreadable too, so the image handed on has its full size.
  if (read.error != platform::kOk || read.bytes != content.size()) return std::nullopt;
  return content;
}

// Writes under a temporary name and puts it in the old file's place only when it is
// complete, so a failed write never leaves half a driver behind.
int ReplaceFile(const std::string& path, const std::string& content) {
  platform::FileSystem& fs = platform::Fs();
  // "LASER.PRN" is first written as "LASER.PR$" in the same directory.
  const std::string temporary = path.substr(0, path.size() - 1) + "$";
  platform::FileHandle h = platform::kNoHandle;
  if (const int err = fs.CreateFresh(temporary, h)) return err;
  const platform::IoResult written = fs.Write(h, content.data(), content.size());
  const int closed = fs.Close(h);
  int err = written.error;
  // Fewer bytes written without an error count as a full disk; an error from closing counts only
  // when the write itself had none.
  if (err == platform::kOk && written.bytes != content.size()) err = platform::kDiskFull;
  if (err == platform::kOk) err = closed;
  // Renaming onto an existing file is refused, as on DOS: the old one goes first.
  const std::string existing = fs.Resolve(path);
  if (err == platform::kOk && !existing.empty()) err = fs.Remove(existing);
  if (err == platform::kOk) err = fs.Rename(temporary, existing.empty() ? path : existing);
  if (err != platform::kOk) fs.Remove(temporary);
  return err;
}

std::string Without(std::string_view text, std::string_view drop) {
  std::string kept;
  for (char c : text) {
    if (drop.find(c) == std::string_view::npos) kept += c;
  }
  return kept;
}

}  // namespace

Printer::Printer(PrinterDialogs& dialogs) : dialogs_(dialogs), driver_(DefaultDriver()) {}

DriverLoad Printer::LoadDriver(const std::string& name) {
  const std::string path = FindDriverFile(name);
  if (path.empty()) return DriverLoad::kMissing;
  return LoadDriverFile(path);
}

DriverLoad Printer::LoadDriverFile(const std::string& path) {
  if (!platform::Fs().Exists(path)) return DriverLoad::kMissing;
  if (platform::Fs().FileSize(path) != static_cast<std::int64_t>(kDriverFileSize)) {
    return DriverLoad::kIncompatible;
  }
  const std::optional<std::string> image = ReadDriverImage(path);
  const std::optional<Driver> loaded = image ? DecodeDriver(*image) : std::nullopt;
  if (!loaded) return DriverLoad::kReadError;
  // Nothing changes until the file is read and decoded; then the output is reopened, since the new
  // driver may have another target.
  driver_ = *loaded;
  OpenOutput();
  return DriverLoad::kLoaded;
}

int Printer::SaveDriver() {
  if (DriverFileBase(driver_.name).empty()) return platform::kAccessDenied;
  return ReplaceFile(DriverFileName(driver_.name), EncodeDriver(driver_));
}

bool Printer::DriverFileExists(const std::string& name) {
  return !FindDriverFile(name).empty();
}

int Printer::OutputTarget() const {
  // A missing name outranks the stored target; a target outside kPort1..kSystem falls back to the
  // first parallel port.
  if (DriverFileBase(driver_.name).empty()) return kSystem;
  if (driver_.target < kPort1 || driver_.target > kSystem) return kPort1;
  return driver_.target;
}

bool Printer::UnicodeText() const {
  // Asks target_, the output as opened, not the driver's target, which may be changed before the
  // next OpenOutput.
  return target_ == kSystem || (target_ == kTextFile && textFileUtf8_);
}

std::string Printer::DriverCodes(int entry) const {
  if (entry < 1 || entry > kCodeEntries) return "";
  if (driver_.target == kTextFile || driver_.target == kSystem) return "";
  if (DriverFileBase(driver_.name).empty()) return "";
  const ControlCode& code = driver_.Code(entry);
  return std::string(reinterpret_cast<const char*>(code.bytes.data()), code.count);
}

// Characters gather in pending until a control character or a complete dot code ends the piece. If
// ".BS" is an active dot code, "a.BSb" goes to a DOS printer as "a" with the codes of that entry,
// then "b"; as UTF-8 only "a" and "b" are sent. For a DOS printer the dot codes are compared with
// the translated characters.
void Printer::ConvertLine(std::string_view text) {
  const bool unicode = UnicodeText();
  std::string pending;
  // Unsigned, because c indexes the translation table and characters above 127 must not turn
  // negative.
  for (unsigned char c : text) {
    const char translated = static_cast<char>(unicode ? c : driver_.translation[c]);
    // The translated value decides, so a character the table maps below 32 is wrapped as well.
    if (!unicode && static_cast<unsigned char>(translated) < 32) {
      pending += DriverCodes(kControlOn);
      pending += translated;
      pending += DriverCodes(kControlOff);
      SendToPrinter(pending);
      pending.clear();
      continue;
    }
    pending += translated;
    for (int entry = 1; entry <= kCodeEntries; ++entry) {
      const std::string_view dotCode = driver_.Code(entry).ActiveDotCode();
      // An empty dot code would match after every character. When several match, the entry with
      // the lowest number wins.
      if (dotCode.empty() || !pending.ends_with(dotCode)) continue;
      pending.resize(pending.size() - dotCode.size());
      if (unicode) {
        SendText(pending);  // the code vanishes
      } else {
        pending += DriverCodes(entry);
        SendToPrinter(pending);
      }
      pending.clear();
      break;
    }
  }
  SendText(pending);
}

void Printer::SendText(std::string_view text) {
  SendToPrinter(UnicodeText() ? platform::cp437::ToUtf8(text) : std::string(text));
}

void Printer::BreakPageIfFull() {
  if (target_ != kSystem || driver_.paperLength <= platform::kShortestPagedPaper) return;
  if (linesOnPage_ < driver_.paperLength) return;
  SendToPrinter("\f");
  linesOnPage_ = 0;
}

void Printer::PrintLine(std::string_view text) {
  // The length is given because a literal that starts with a zero byte would otherwise read as
  // empty.
  const std::string line = Without(text, std::string_view("\0", 1));
  if (!line.empty() && line.front() == '\f') {
    SendToPrinter("\f");
    linesOnPage_ = 0;
    return;
  }
  BreakPageIfFull();
  SendToPrinter(std::string(driver_.leftMargin, ' '));
  ConvertLine(line);
  SendToPrinter(UnicodeText() ? "\n" : "\r\n");
  ++linesOnPage_;
}

// Drops 0xFF bytes as well as zero bytes, and leaves linesOnPage_ alone, since no line is ended.
void Printer::PrintCodes(std::string_view text) {
  ConvertLine(Without(text, std::string_view("\0\xff", 2)));
}

void Printer::OpenOutput() {
  port_.reset();
  // A new output, a new text file: its list pages are numbered from 1 again.
  pagesHeaded_ = 0;
  linesOnPage_ = 0;
  target_ = OutputTarget();
  switch (target_) {
    case kSystem:
      port_ = platform::MakeSystemPrinterPort(driver_.paperLength);
      break;
    case kPort1:
    case kPort2:
      port_ = platform::MakeParallelPort(target_);
      break;
    case kSerial1:
    case kSerial2:
      port_ = platform::MakeSerialPort(target_ - kSerial1 + 1);
      break;
    default:
      break;  // the text file comes with the first print
  }
}

void Printer::SendToPrinter(std::string_view text) {
  // An empty text neither creates the text file nor asks the parallel printer for its status.
  if (text.empty()) return;
  if (TextTarget()) {
    WriteTextFile(text);
    return;
  }
  // Callers may go on printing after the user gave up; their text ends here.
  if (aborted_) return;
  if (SerialTarget()) {
    SendThroughPort(PrinterDialogs::Trouble::kSerialSend, text);
    return;
  }
  if (!PrinterReady()) return;
  SendThroughPort(PrinterDialogs::Trouble::kParallelSend, text);
}

void Printer::WriteTextFile(std::string_view text) {
  if (!port_) {
    const char* extension = target_ == kTextFile ? ".TXT" : ".ASC";
    port_ = platform::MakeTextFilePort(DriverFileBase(driver_.name) + extension);
  }
  const platform::PortResult written = port_->Write(text);
  if (written.error != 0) dialogs_.FileFailed(platform::DosErrorFromErrno(written.error));
}

// attempt is called again from its start, so it has to remember how far it got. The box is taken
// down once after the failures, also when the user gave up.
template <typename Attempt>
void Printer::Persist(PrinterDialogs::Trouble trouble, Attempt attempt) {
  bool troubled = false;
  while (const int error = attempt()) {
    troubled = true;
    if (!dialogs_.KeepTrying(trouble, error)) {
      Abort();
      break;
    }
  }
  if (troubled) dialogs_.TroubleOver();
}

void Printer::SendThroughPort(PrinterDialogs::Trouble trouble, std::string_view text) {
  Persist(trouble, [&] {
    while (!text.empty()) {
      const platform::PortResult written = port_->Write(text);
      // What the port took is cut off before its error is looked at: if 60 of 100 bytes went out,
      // the next attempt sends the remaining 40 and repeats none. The minimum keeps remove_prefix
      // within the text.
      text.remove_prefix(std::min(written.bytes, text.size()));
      if (written.error != 0) return written.error;
    }
    return 0;
  });
}

bool Printer::PrinterReady() {
  if (aborted_) return false;
  // The status is asked at the parallel ports only; the other targets count as ready.
  if (!statusCheck_ || (target_ != kPort1 && target_ != kPort2)) return true;
  Persist(PrinterDialogs::Trouble::kNotReady, [&] { return port_->Ready(); });
  return !aborted_;
}

void Printer::EndJob() {
  linesOnPage_ = 0;
  // The text file stays open, so the next command's print is appended to it.
  if (!port_ || TextTarget()) return;
  if (aborted_) {
    port_->DiscardJob();
    return;
  }
  const PrinterDialogs::Trouble trouble = SerialTarget() ? PrinterDialogs::Trouble::kSerialSend
                                                         : PrinterDialogs::Trouble::kParallelSend;
  bool troubled = false;
  // A job still being handed over is tried again after a moment; one that was refused
  // goes again only when the user asks for it.
  while (const int error = port_->EndJob()) {
    troubled = true;
    const bool again = error == EAGAIN ? dialogs_.KeepTrying(trouble, error)
                                       : dialogs_.RetryFailedJob(FailureReason(error));
    if (!again) {
      Abort();
      break;
    }
  }
  if (troubled) dialogs_.TroubleOver();
}

std::string Printer::FailureReason(int error) const {
  const std::string reason = port_->FailureReason();
  if (!reason.empty()) return reason;
  return "Fehlernummer: " + std::to_string(error);
}

// port_ stays open: after ClearAbort the next command prints through it again.
void Printer::Abort() {
  aborted_ = true;
  if (port_) port_->DiscardJob();
}

}  // namespace print
