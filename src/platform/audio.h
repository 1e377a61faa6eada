// Sound output and input: one device for the speech samples, the trainer's tones and
// recording. The program takes whatever the environment gives: a sound card through
// PortAudio, a directory of WAV files (tests, machines without sound), or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace platform {

// Mono PCM. 8-bit samples are unsigned (128 is silence), 16-bit samples signed
// little-endian, as in WAV and Creative Voice files.
struct PcmSound {
  int rate = 11000;  // samples per second
  int bits = 8;      // 8 or 16
  std::vector<std::uint8_t> data;

  std::size_t Samples() const { return bits == 16 ? data.size() / 2 : data.size(); }
  std::int64_t DurationMs() const;
};

// Frames of interleaved PCM (8-bit unsigned or 16-bit signed, any number of channels)
// mixed down to mono. A frame cut off at the end is left out.
PcmSound MonoFromFrames(const std::uint8_t* data, std::size_t size, int rate, int bits,
                        int channels);

// Samples as floats in -1..1 and back; out-of-range values are clipped.
std::vector<float> ToFloat(const PcmSound& sound);
PcmSound FromFloat(const std::vector<float>& samples, int rate, int bits);
// Changes the rate: averages over each output sample's span when going down (so a fast
// one-bit stream keeps its loudness instead of aliasing), interpolates when going up.
std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate);
// The same sound at another rate and sample width.
PcmSound Convert(const PcmSound& sound, int rate, int bits);

// A square wave as the PC speaker makes it, 8-bit.
PcmSound SquareWave(int frequency, int ms);

class AudioDevice {
 public:
  explicit AudioDevice(Clock& clock) : clock_(clock) {}
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Whether sound really goes somewhere; the null device says no.
  virtual bool Opened() const = 0;
  // Whether the user asked for no sound at all, so nothing should be said about it.
  virtual bool Silenced() const { return false; }

  // Starts playing and returns at once; a sound still playing is cut off first.
  // False when nothing can be played.
  virtual bool Play(const PcmSound& sound) = 0;
  // Whether the sound started last is still playing.
  virtual bool Playing() = 0;

  // Starts recording mono PCM at the rate and width, up to maxBytes, and returns at once.
  // False when there is no input.
  virtual bool StartCapture(int rate, int bits, std::size_t maxBytes) = 0;
  // Whether a recording is running (it ends by itself when maxBytes are in).
  virtual bool Capturing() = 0;
  // Ends a running recording and hands over what came in.
  virtual PcmSound TakeCapture() = 0;

  // Ends playback and recording at once.
  virtual void Stop() = 0;

  // A tone as the speaker gave it: sounds for ms and returns when it is over. Time
  // passes even where nothing can be heard, so tones keep their rhythm.
  void PlayTone(int frequency, int ms);

 protected:
  Clock& clock_;
};

// Plays nothing and records nothing; silenced when the user chose no sound.
std::unique_ptr<AudioDevice> MakeNullAudioDevice(Clock& clock, bool silenced = false);

// The device the program uses: the null device (on the system clock) until one is
// installed. Installing nullptr returns to it; the caller keeps ownership.
AudioDevice& Audio();
void SetAudio(AudioDevice* device);

// Writes every sound played into directory as the next numbered WAV file
// ("0001.wav", "0002.wav", ... after the highest number already there). A sound counts
// as playing for its duration on the clock. Recording reads directory + "/input.wav",
// as fast as the clock runs, until it is used up or maxBytes are in. nullptr when the
// directory cannot be made.
std::unique_ptr<AudioDevice> MakeWavAudioDevice(const std::string& directory, Clock& clock);

}  // namespace platform
