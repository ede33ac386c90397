// Background music: open a file, play it looping from the start, close it.
// Every failure is silent: the game then runs without music.
#pragma once
#include <string>

namespace tk {

class Backend;

class MusicDevice {
 public:
  explicit MusicDevice(Backend& backend) : backend_(backend) {}
  ~MusicDevice() { Close(); }
  MusicDevice(const MusicDevice&) = delete;
  MusicDevice& operator=(const MusicDevice&) = delete;

  bool Open(const std::string& path);
  bool PlayLooping();
  void Close();
  bool IsOpen() const { return music_ != nullptr; }
  // Loudness in percent (0 silences the music without stopping it); kept for
  // music opened later.
  void SetVolume(int percent);
  int Volume() const { return volume_; }

 private:
  Backend& backend_;
  void* music_ = nullptr;  // Mix_Music
  bool audioOpen_ = false;
  int volume_ = 100;
};

}  // namespace tk
