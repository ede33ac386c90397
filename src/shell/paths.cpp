#include "shell/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "toolkit/platform.h"

namespace paths {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path (XDG
// base-directory rules ignore relative ones), else the default under the home folder.
std::string XdgHome(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return Home() + "/" + fallback;
}

}  // namespace

std::string DataDir(const std::string& programPath) {
  const size_t slash = programPath.find_last_of('/');
  const std::string binDir =
      slash == std::string::npos ? std::string("./") : programPath.substr(0, slash + 1);
  // The pictures mark a data folder: the build keeps them beside the program,
  // an installed game under share/.
  if (IsFolder(binDir + "Grafik")) return binDir;
  const std::string installed =
      std::filesystem::path(binDir + "../share/" + kAppFolder + "/").lexically_normal().string();
  if (IsFolder(installed + "Grafik")) return installed;
  return binDir;  // neither: the missing picture is named where a build would hold it
}

std::string DataDir() {
  return DataDir(tk::ProgramPath());
}

std::string LocaleDir(const std::string& dataDir) {
  if (IsFolder(dataDir + "locale")) return dataDir + "locale";
  return std::filesystem::path(dataDir + "../locale").lexically_normal().string();
}

std::string ConfigDir() {
  return XdgHome("XDG_CONFIG_HOME", ".config") + "/" + kAppFolder;
}
std::string SettingsFile() {
  return ConfigDir() + "/settings.ini";
}
std::string UserDataDir() {
  return XdgHome("XDG_DATA_HOME", ".local/share") + "/" + kAppFolder;
}
std::string UserLevelDir() {
  return UserDataDir() + "/levels";
}
std::string SavesDir() {
  return UserDataDir() + "/saves";
}

bool MakeFolder(const std::string& folder) {
  if (folder.empty()) return false;
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  return IsFolder(folder);
}

bool Writable(const std::string& folder) {
  return IsFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace paths
