// Short sound effects: chunks loaded once, each played on the channel of its
// group so a new one cuts off the last of that group instead of piling up.
// Playing never waits. Every effect asked for is logged by name even where
// no audio device is open (the headless backend), so tests can see them.
#pragma once
#include <string>
#include <vector>

namespace tk {

class Backend;

class EffectsDevice {
 public:
  explicit EffectsDevice(Backend& backend) : backend_(backend) {}
  ~EffectsDevice() { Close(); }
  EffectsDevice(const EffectsDevice&) = delete;
  EffectsDevice& operator=(const EffectsDevice&) = delete;

  // Opens the audio device and loads `folder`/NAME.wav for every name; a
  // missing or unreadable file is named on stderr and that effect stays
  // silent. `channels` is the number of groups. False when there is no audio.
  bool Open(const std::string& folder, const std::vector<std::string>& names, int channels);
  void Close();
  // Plays effect `index` (of the names given to Open) on `channel`.
  void Play(size_t index, int channel);
  // Loudness in percent; kept for effects loaded later.
  void SetVolume(int percent);
  int Volume() const { return volume_; }
  // The names of the effects played since the last call, oldest first.
  std::vector<std::string> TakePlayed();

 private:
  static constexpr size_t kLogLimit = 64;
  Backend& backend_;
  std::vector<std::string> names_;
  std::vector<void*> chunks_;  // Mix_Chunk, null where the file failed
  std::vector<std::string> played_;
  bool audioOpen_ = false;
  int volume_ = 100;
};

}  // namespace tk
