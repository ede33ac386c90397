// Online play in the window: hosting and joining, the other side's turns
// shown at the computer's pace, our turns sent whole at their end, and the
// game's file written after every turn so that nothing is lost.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "map/level_io.h"
#include "net/hex.h"
#include "net/session.h"
#include "shell/form.h"
#include "shell/online_games.h"
#include "shell/paths.h"

#ifndef KESSARINE_VERSION
#define KESSARINE_VERSION "unknown"
#endif

namespace {

bool WriteGame(const game::SavedGame& saved, const std::string& path) {
  const std::string text = game::WriteSavedGame(saved);
  return level::WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The commands of the last whole turn in a record (its end of turn last).
std::vector<game::Command> LastTurn(const game::History& record) {
  const auto& played = record.Commands();
  // Back from the end of turn that closes the record to the one before it.
  size_t from = played.empty() ? 0 : played.size() - 1;
  while (from > 0 && played[from - 1].Move.Kind != game::CommandKind::EndTurn) --from;
  std::vector<game::Command> turn;
  for (size_t i = from; i < played.size(); ++i) turn.push_back(played[i].Move);
  return turn;
}

// A hosted game's secret is kept beside its file, readable by this user only,
// so that hosting that file again (after a crash, or the next day) gives the
// same code, and a guest who kept trying comes back by itself.
std::string KeyFile(const game::SavedGame& game) {
  return paths::SavesDir() + "/online-" + net::GameId(game).substr(0, 12) + ".key";
}

std::optional<net::Secret> ReadKey(const std::string& path) {
  std::ifstream in(path);
  std::string hex;
  net::Secret key{};
  if (!(in >> hex) || !net::FromHex(hex, key)) return std::nullopt;
  return key;
}

bool WriteKey(const std::string& path, const net::Secret& key) {
  const std::string hex = net::Hex(key.data(), key.size()) + '\n';
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, hex.data(), hex.size()) == ssize_t(hex.size()) && fsync(fd) == 0;
  close(fd);
  return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

bool TForm1::HostGame(const std::string& path, std::string& error, bool broker) {
  LeaveOnline("");
  if (IsSavedGameFile(path)) {
    if (!LoadGame(path)) {
      error = texts::kGameLoadFailed;
      return false;
    }
  } else {
    if (!Levelladen(path)) {
      error = texts::kLoadFailed;
      return false;
    }
    DealGame(path);
  }
  if (!InGame()) {
    error = texts::kLoadFailed;
    return false;
  }
  // The host plays player 1, of a new game and of a saved one alike.
  const uint8_t side = 1;
  const game::SavedGame saved = SavedFromGame();
  if (broker) {
    Online = TOnline::HostOnBroker(saved, side, BrokerFromSettings(Settings), KESSARINE_VERSION, error);
  } else {
    TOnline::Reach reach;
    reach.Address = Settings.OnlineAddress;
    reach.Port = Settings.OnlinePort;
    reach.Discovery = Settings.OnlineDiscovery;
    reach.PortMapping = Settings.OnlinePortMapping;
    reach.Level = std::filesystem::path(path).stem().string();
    if (IsSavedGameFile(path)) reach.Secret = ReadKey(KeyFile(saved));
    Online = TOnline::Host(saved, side, reach, KESSARINE_VERSION, error);
  }
  if (!Online) {
    BackToMenue();
    return false;
  }
  RemoteTurn.clear();
  OnlineFile.clear();
  KeepOnlineGame();
  paths::MakeFolder(paths::SavesDir());
  if (!WriteKey(KeyFile(Online->Session().Game()), Online->Secret()))
    std::fprintf(stderr, "kessarine: the game's code could not be kept; hosting it again gives a new one\n");
  SeatTimer.SetEnabled(false);
  PollTimer.SetEnabled(true);
  return true;
}

bool TForm1::JoinGame(const std::string& code, std::string& error) {
  LeaveOnline("");
  std::optional<net::BrokerConfig> broker;
  if (!Settings.Broker.empty()) {
    broker = BrokerFromSettings(Settings);
    broker->Kept = ListedCopy(code);  // one of "My online games": it goes on here while the broker is away
  }
  Online = TOnline::Join(code, KESSARINE_VERSION, error, broker ? &*broker : nullptr);
  if (!Online) return false;
  RemoteTurn.clear();
  OnlineFile.clear();
  PollTimer.SetEnabled(true);
  return true;
}

void TForm1::KeepOnlineGame() {
  if (!Online || !Online->Session().Known()) return;
  if (OnlineFile.empty()) {
    paths::MakeFolder(paths::SavesDir());
    OnlineFile = OnlineCopyFile(net::GameId(Online->Session().Game()));
  }
  if (!WriteGame(Online->Session().Game(), OnlineFile))
    std::fprintf(stderr, "kessarine: the online game could not be kept in %s\n", OnlineFile.c_str());
  // A finished game is never hosted again: its secret goes.
  if (Online->Session().Match().Over) std::remove(KeyFile(Online->Session().Game()).c_str());
  RememberOnlineGame(*Online);  // a broker game: where it stands, for "My online games"
}

void TForm1::SendOwnTurn() {
  if (!Online) return;
  if (!Online->SendTurn(LastTurn(GameRecord))) {
    // The session's rules refused what ours played: the window follows the session.
    std::fprintf(stderr, "kessarine: our turn was refused by the online session; shown again as agreed\n");
    ResumeGame(Online->Session().Game(), Online->Session().Match());
  }
  KeepOnlineGame();
}

void TForm1::ServiceOnline() {
  for (const TOnline::News& news : Online->Poll()) {
    switch (news.What) {
      case TOnline::News::Kind::Started:
        KeepOnlineGame();
        if (!Online->IsHost()) {
          ResumeGame(Online->Session().Game(), Online->Session().Match());
        }
        StartSeatTurn();
        break;
      case TOnline::News::Kind::Turn:
        KeepOnlineGame();  // kept before it is shown
        if (!InGame() || !RemoteTurn.empty() || SeatFor(Game.CurrentPlayer).Kind != SeatKind::Remote) {
          // More than the one turn the window waits for (a resume caught up
          // on several): shown where the game stands now, without replaying each.
          RemoteTurn.clear();
          ResumeGame(Online->Session().Game(), Online->Session().Match());
          break;
        }
        RemoteTurn.assign(news.Commands.begin(), news.Commands.end());
        if (!SeatTimer.Enabled()) SeatTimer.SetEnabled(true);
        break;
      case TOnline::News::Kind::Repaired:
        RemoteTurn.clear();
        KeepOnlineGame();
        ResumeGame(Online->Session().Game(), Online->Session().Match());
        break;
      case TOnline::News::Kind::Lost:
        ShowToast(Tr("Connection lost, trying again..."));
        break;
      case TOnline::News::Kind::Back:
        ShowToast(Tr("Connected again"));
        break;
      case TOnline::News::Kind::Refused:
        std::fprintf(stderr, "kessarine: %s\n", news.Text.c_str());
        break;
      case TOnline::News::Kind::Ended:
        KeepOnlineGame();
        ShowToast(Tr(news.Text));
        break;
    }
    if (!Online) return;
  }
  // The list keeps how much the broker holds: a game opened from it while the
  // broker is away says whether our last turn still waits to be sent.
  if (Online->OnBroker() && Online->Playing() && Online->Stored() != OnlineStoredKept) {
    OnlineStoredKept = Online->Stored();
    RememberOnlineGame(*Online);
  }
}

void TForm1::LeaveOnline(const std::string& why) {
  if (!Online) return;
  KeepOnlineGame();
  Online->Leave(why.empty() ? N_("The other player left the game.") : why);
  RememberOnlineGame(*Online);  // a broker game: how much of it the broker holds now
  Online.reset();
  RemoteTurn.clear();
}
