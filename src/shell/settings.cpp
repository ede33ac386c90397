#include "shell/settings.h"

#include <ini.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <span>

#include "map/level_io.h"
#include "net/lan.h"
#include "net/port_mapping.h"
#include "shell/paths.h"

namespace {

constexpr size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::array<const char*, 4> kKindNames{"human", "easy", "normal", "hard"};

constexpr std::array<const char*, 3> kPaceNames{"slow", "normal", "fast"};

std::optional<Pace> ParsePace(std::string_view word) {
  for (size_t i = 0; i < kPaceNames.size(); ++i) {
    if (word == kPaceNames[i]) return Pace(i);
  }
  return std::nullopt;
}

std::optional<bool> ParseBool(std::string_view word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

std::optional<int> ParseVolume(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < 0 || value > TSettings::kMaxVolume) return std::nullopt;
  return value;
}

// Whether a free-text value, written as "name = value", reads back as itself.
// A value continued on an indented line comes to the callback as it stands,
// line breaks or a " ;" comment included, which a plain line would lose; a
// line longer than the reader takes is cut.
bool WrittenAsRead(std::string_view value) {
  // The reader takes lines of up to 199 bytes (inih's default); the longest
  // name and its " = " must fit beside the value.
  constexpr size_t kLongestValue = 180;
  if (value.size() > kLongestValue) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  if (!value.empty() && (std::isspace(uint8_t(value.front())) || std::isspace(uint8_t(value.back()))))
    return false;
  // Written after " = ", a ';' at the start or after a space begins a comment.
  for (size_t i = 0; i < value.size(); ++i)
    if (value[i] == ';' && (i == 0 || std::isspace(uint8_t(value[i - 1])))) return false;
  return true;
}

// inih's callback: one name = value line of a section. Unknown names are
// skipped; an unreadable value falls back to its default.
int OnValue(void* user, const char* section, const char* name, const char* value) {
  TSettings& s = *static_cast<TSettings*>(user);
  const TSettings defaults;
  const std::string_view sec(section), key(name), word(value);
  const bool freeText = (sec == "online" && (key == "address" || key == "broker" || key == "user" ||
                                             key == "password" || key == "ca")) ||
                        (sec == "display" && key == "language");
  if (freeText && !WrittenAsRead(word)) return 1;  // the line is skipped
  if (sec == "players" && (key == "player1" || key == "player2")) {
    const size_t side = key == "player1" ? 0 : 1;
    s.Players[side] = ParsePlayerKind(word).value_or(defaults.Players[side]);
  } else if (sec == "players" && key == "pace") {
    s.ComputerPace = ParsePace(word).value_or(defaults.ComputerPace);
  } else if (sec == "window" && key == "fullscreen") {
    s.Fullscreen = ParseBool(word).value_or(defaults.Fullscreen);
  } else if (sec == "window" && key == "scaling") {
    s.SharpScaling = word == "sharp" ? true : word == "smooth" ? false : defaults.SharpScaling;
  } else if (sec == "sound" && key == "volume") {
    s.Volume = ParseVolume(word).value_or(defaults.Volume);
  } else if (sec == "sound" && key == "effects") {
    s.EffectsVolume = ParseVolume(word).value_or(defaults.EffectsVolume);
  } else if (sec == "sound" && key == "mute") {
    s.Mute = ParseBool(word).value_or(defaults.Mute);
  } else if (sec == "input" && key == "gamepad") {
    s.Gamepad = word == "on" ? true : word == "off" ? false : defaults.Gamepad;
  } else if (sec == "online" && key == "port") {
    const long port = std::strtol(value, nullptr, 10);
    s.OnlinePort = port >= 1 && port <= 65535 ? uint16_t(port) : defaults.OnlinePort;
  } else if (sec == "online" && key == "address") {
    s.OnlineAddress = word.empty() ? defaults.OnlineAddress : std::string(word);
  } else if (sec == "online" && key == "discovery") {
    bool valid = false;
    net::ParseDiscovery(word, &valid);
    s.OnlineDiscovery = valid ? std::string(word) : defaults.OnlineDiscovery;
  } else if (sec == "online" && key == "port_mapping") {
    s.OnlinePortMapping = net::ParsePortMapping(word) ? std::string(word) : defaults.OnlinePortMapping;
  } else if (sec == "online" && key == "broker") {
    s.Broker = word;
  } else if (sec == "online" && key == "user") {
    s.BrokerUser = word;
  } else if (sec == "online" && key == "password") {
    s.BrokerPassword = value;
  } else if (sec == "online" && key == "ca") {
    s.BrokerCa = word;
  } else if (sec == "display" && key == "language") {
    s.Language = word.empty() ? defaults.Language : std::string(word);
  }
  return 1;  // keep reading: one bad line spoils nothing else
}

}  // namespace

const char* PlayerKindName(PlayerKind kind) {
  return kKindNames[size_t(kind) % kKindNames.size()];
}

std::optional<PlayerKind> ParsePlayerKind(std::string_view word) {
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (word == kKindNames[i]) return PlayerKind(i);
  }
  return std::nullopt;
}

TSettings LoadSettings(const std::string& path) {
  TSettings settings;
  // Mended: a settings file that was a FIFO or a link to /dev/zero hung start-up. It is read as a
  // regular file of at most 64 KiB; anything else counts as missing and leaves the defaults.
  std::string text;
  if (level::ReadRegularFile(path, kMaxSettingsBytes, text) == level::ReadResult::Ok)
    ini_parse_string(text.c_str(), OnValue, &settings);
  return settings;
}

std::string FormatSettings(const TSettings& s) {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string text = "[players]\n";
  text += std::string("player1 = ") + PlayerKindName(s.Players[0]) + "\n";
  text += std::string("player2 = ") + PlayerKindName(s.Players[1]) + "\n";
  text += std::string("pace = ") + kPaceNames[size_t(s.ComputerPace) % kPaceNames.size()] + "\n";
  text += "\n[window]\n";
  text += std::string("fullscreen = ") + flag(s.Fullscreen) + "\n";
  text += std::string("scaling = ") + (s.SharpScaling ? "sharp" : "smooth") + "\n";
  text += "\n[sound]\n";
  text += "volume = " + std::to_string(s.Volume) + "\n";
  text += std::string("mute = ") + flag(s.Mute) + "\n";
  text += "effects = " + std::to_string(s.EffectsVolume) + "\n";
  text += "\n[input]\n";
  text += std::string("gamepad = ") + (s.Gamepad ? "on" : "off") + "\n";
  text += "\n[online]\n";
  text += "port = " + std::to_string(s.OnlinePort) + "\n";
  text += "address = " + s.OnlineAddress + "\n";
  text += "discovery = " + s.OnlineDiscovery + "\n";
  text += "port_mapping = " + s.OnlinePortMapping + "\n";
  // The broker's lines only once one is set: a file without them stays as it was.
  if (!s.Broker.empty()) text += "broker = " + s.Broker + "\n";
  if (!s.BrokerUser.empty()) text += "user = " + s.BrokerUser + "\n";
  if (!s.BrokerPassword.empty()) text += "password = " + s.BrokerPassword + "\n";
  if (!s.BrokerCa.empty()) text += "ca = " + s.BrokerCa + "\n";
  text += "\n[display]\n";
  text += "language = " + s.Language + "\n";
  return text;
}

bool SaveSettings(const TSettings& settings, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) paths::MakeFolder(path.substr(0, slash));
  const std::string text = FormatSettings(settings);
  if (!level::WriteFileAtomically(
          path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
    return false;
  // A broker's password in it: the file is this user's alone.
  if (!settings.BrokerPassword.empty()) chmod(path.c_str(), 0600);
  return true;
}
