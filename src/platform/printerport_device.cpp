// Printers written directly: a device file such as /dev/usb/lp0 and a serial line. The
// port stays open between jobs; a hard error closes it so the next job opens it afresh.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/printerport.h"

namespace platform {

namespace {

// How long a write waits for a busy printer before it reports "busy".
constexpr int kWaitMs = 500;

class DevicePort : public PrinterPort {
 public:
  explicit DevicePort(std::string path) : path_(std::move(path)) {}
  ~DevicePort() override { Close(); }

  int Ready() override {
    if (fd_ >= 0) return 0;
    // Non-blocking, so a printer that is off line cannot hold the program; no O_CREAT,
    // so a printer that is not plugged in does not turn into a file under /dev.
    fd_ = ::open(path_.c_str(), OpenFlags() | O_NOCTTY | O_NONBLOCK | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) return errno;
    if (const int err = Configure(fd_)) {
      Close();
      return err;
    }
    return 0;
  }

  PortResult Write(std::string_view bytes) override {
    PortResult result;
    if ((result.error = Ready())) return result;
    while (result.bytes < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + result.bytes, bytes.size() - result.bytes);
      if (n > 0) {
        result.bytes += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, kWaitMs) == 0) {
          result.error = EAGAIN;
          return result;
        }
        continue;
      }
      result.error = n < 0 ? errno : EIO;
      Close();
      return result;
    }
    return result;
  }

  int EndJob() override { return 0; }
  void DiscardJob() override {}

 protected:
  virtual int OpenFlags() const { return O_WRONLY; }
  // Sets the port up after it opened; an error number when it cannot be used.
  virtual int Configure(int) { return 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  int fd_ = -1;
};

speed_t SpeedConstant(int speed) {
  switch (speed) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    case 921600:
      return B921600;
    default:
      return 0;
  }
}

class SerialPort final : public DevicePort {
 public:
  SerialPort(std::string path, int speed) : DevicePort(std::move(path)), speed_(speed) {}

 protected:
  int OpenFlags() const override { return O_RDWR; }

  // Raw 8N1 without modem lines; XON/XOFF from the printer pauses the output, which is
  // how most serial printers say that their buffer is full.
  int Configure(int fd) override {
    const speed_t speed = SpeedConstant(speed_);
    if (speed == 0) return EINVAL;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return errno;
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag |= IXON;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return EINVAL;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return errno;
    return 0;
  }

 private:
  int speed_;
};

const char* EnvironmentValue(const char* prefix, int number) {
  const std::string name = prefix + std::to_string(number);
  return std::getenv(name.c_str());
}

}  // namespace

std::unique_ptr<PrinterPort> MakeDevicePort(std::string path) {
  return std::make_unique<DevicePort>(std::move(path));
}

std::unique_ptr<PrinterPort> MakeSerialTtyPort(std::string path, int speed) {
  return std::make_unique<SerialPort>(std::move(path), speed);
}

SerialSetting ParseSerialSetting(std::string_view value) {
  SerialSetting setting;
  setting.path = std::string(value);
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == value.size()) return setting;
  const std::string_view digits = value.substr(colon + 1);
  if (digits.size() > 7) return setting;
  for (char c : digits) {
    if (c < '0' || c > '9') return setting;
  }
  setting.path = std::string(value.substr(0, colon));
  setting.speed = std::atoi(std::string(digits).c_str());
  return setting;
}

std::unique_ptr<PrinterPort> MakeParallelPort(int number) {
  const char* value = EnvironmentValue("WORTLUX_LPT", number);
  if (value == nullptr || *value == '\0') return MakeCommandPort({"lp", "-o", "raw"});
  if (*value == '|') return MakeCommandPort(CommandWords(value));
  return MakeDevicePort(value);
}

std::unique_ptr<PrinterPort> MakeSerialPort(int number) {
  const char* value = EnvironmentValue("WORTLUX_COM", number);
  const std::string fallback = "/dev/ttyS" + std::to_string(number - 1);
  const SerialSetting setting =
      ParseSerialSetting(value != nullptr && *value != '\0' ? value : fallback);
  return MakeSerialTtyPort(setting.path, setting.speed);
}

}  // namespace platform
