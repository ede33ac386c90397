// The player's choices, kept between runs in one small INI file
// ($XDG_CONFIG_HOME/brovak-kessarine/settings.ini):
//
//   [players]  player1 = human|easy|normal|hard, player2 = the same,
//              pace = slow|normal|fast (the computer's time a command)
//   [window]   fullscreen = true|false, scaling = sharp|smooth
//   [sound]    volume = 0..100, mute = true|false, effects = 0..100
//   [input]    gamepad = on|off
//   [display]  language = system|de|en|es|fr|... (a catalogue of locale/)
//   [online]   port = 1..65535 (the host listens there), address =
//              auto|IPv4[:PORT] (what a code names: auto finds this machine's
//              address on the local network; a port where the router
//              forwards another), discovery = BROADCAST-ADDRESS[:PORT]|off
//              (where the Join screen looks for games on the local network),
//              port_mapping = on|off|http://URL|natpmp:GATEWAY (asking the
//              router to forward the port)
//
// A missing file, or a missing or unreadable value, means the default; the
// file is written whole and atomically, so a damaged one is replaced cleanly
// at the next change.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Who plays a side: a person, or the computer at a strength.
enum class PlayerKind : uint8_t { Human, Easy, Normal, Hard };

// "human", "easy", "normal", "hard": the words of the settings file.
const char* PlayerKindName(PlayerKind kind);
std::optional<PlayerKind> ParsePlayerKind(std::string_view word);

// How fast the computer plays: the milliseconds between its commands.
enum class Pace : uint8_t { Slow, Normal, Fast };
inline constexpr std::array<uint32_t, 3> kPaceMs{800, 400, 150};

struct TSettings {
  static constexpr int kMaxVolume = 100;

  std::array<PlayerKind, 2> Players{PlayerKind::Human, PlayerKind::Human};  // [player - 1]
  Pace ComputerPace = Pace::Normal;
  bool Fullscreen = true;
  bool SharpScaling = true;        // [window] scaling = sharp|smooth
  int Volume = kMaxVolume;         // percent
  bool Mute = false;               // silences the music and the effects
  int EffectsVolume = kMaxVolume;  // percent
  bool Gamepad = true;             // game controllers play along
  uint16_t OnlinePort = 47600;     // [online] port
  std::string OnlineAddress = "auto";
  std::string OnlineDiscovery = "255.255.255.255";
  std::string OnlinePortMapping = "on";
  // A message broker for games across any network and games that wait
  // (mqtt://host:port or mqtts://host:port); empty: none, nothing of it shows.
  std::string Broker, BrokerUser, BrokerPassword, BrokerCa;
  std::string Language = "system";  // [display] language: the locale's, or a catalogue

  bool operator==(const TSettings&) const = default;
};

// Reads the file at `path`; whatever cannot be read keeps its default.
TSettings LoadSettings(const std::string& path);
// The file's text for `settings`.
std::string FormatSettings(const TSettings& settings);
// Writes the whole file atomically, making its folder when needed; false
// (and the old file untouched) when it cannot be written.
bool SaveSettings(const TSettings& settings, const std::string& path);
