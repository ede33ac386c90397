/*
 * Picks a gettext catalogue for the player and looks texts up in it. Catalogues lists what is
 * installed, Resolve chooses a name from that list, and Use switches gettext to it by rewriting
 * LANGUAGE. The chosen name is shared state: while it is empty, Tr and TrN answer without calling
 * gettext. Since Use overwrites LANGUAGE, the user's own value is saved first, and Resolve reads
 * that copy.
 */
#include "i18n/tr.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace i18n {
namespace {

std::string& Language() {
  static std::string language;
  return language;
}

bool IsCLocale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// "de_AT.UTF-8@euro" -> "de_AT", then "de": the first that is a catalogue.
std::string Match(std::string name, const std::vector<std::string>& catalogues) {
  name = name.substr(0, name.find_first_of(".@"));
  for (const std::string& candidate : {name, name.substr(0, name.find('_'))}) {
    if (!candidate.empty() && std::find(catalogues.begin(), catalogues.end(), candidate) != catalogues.end())
      return candidate;
  }
  return {};
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// LANGUAGE as the user set it, kept while Use() has it name the chosen catalogue.
std::optional<std::string>& UserLanguage() {
  // No value means LANGUAGE is untouched; an empty string means it was unset or empty when Use()
  // took it over.
  static std::optional<std::string> value;
  return value;
}

}  // namespace

std::vector<std::string> Catalogues(const std::string& localeDir) {
  std::vector<std::string> found;
  // With the error code, a missing directory gives an empty list instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(localeDir, error)) {
    const auto mo = entry.path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
    if (std::filesystem::is_regular_file(mo, error)) found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Resolve(const std::string& setting, const std::vector<std::string>& catalogues) {
  if (!setting.empty() && setting != "system") {
    if (std::string chosen = Match(setting, catalogues); !chosen.empty()) return chosen;
  }
  // Reading the environment directly after Use("de") would find "de" here, and the system setting
  // could never lead back to the user's own list.
  const std::string list = UserLanguage().value_or(Env("LANGUAGE"));
  for (size_t start = 0; start < list.size();) {
    // For "pt:de" the first piece ends at 2; the second starts at 3, where find gives npos and min
    // cuts it to 5. An empty piece matches nothing.
    const size_t end = std::min(list.find(':', start), list.size());
    if (std::string chosen = Match(list.substr(start, end - start), catalogues); !chosen.empty())
      return chosen;
    start = end + 1;
  }
  std::string locale = Env("LC_ALL");
  if (locale.empty()) locale = Env("LC_MESSAGES");
  if (locale.empty()) locale = Env("LANG");
  if (locale.empty() || IsCLocale(locale)) return {};
  if (std::string chosen = Match(locale, catalogues); !chosen.empty()) return chosen;
  return Match("en", catalogues);
}

void Use(const std::string& localeDir, const std::string& language) {
  // Cleared first, so that the early return after a failed setlocale leaves the texts
  // untranslated.
  Language().clear();
  if (language.empty()) {
    if (UserLanguage()) {
      if (UserLanguage()->empty())
        unsetenv("LANGUAGE");
      else
        setenv("LANGUAGE", UserLanguage()->c_str(), 1);
      UserLanguage().reset();
    }
    return;
  }
  // glibc's gettext reads LANGUAGE only when LC_MESSAGES is not "C", and the
  // language's own locale need not be installed: C.UTF-8 always is.
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8") && !std::setlocale(LC_MESSAGES, "")) return;
  // Saved on the first switch only: going from "de" to "fr" would otherwise store "de" as the
  // user's value.
  if (!UserLanguage()) UserLanguage() = Env("LANGUAGE");
  setenv("LANGUAGE", language.c_str(), 1);
  bindtextdomain(kDomain, localeDir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  textdomain(textdomain(nullptr));  // forgets the translations looked up before
  Language() = language;
}

const std::string& Current() {
  return Language();
}

std::string NativeName(const std::string& language) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"de", "Deutsch"}, {"en", "English"}, {"es", "Español"}, {"fr", "Français"}};
  for (const auto& [code, name] : kNames) {
    if (language == code) return name;
  }
  return language;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(size > 0 ? size_t(size) : 0, '\0');
  if (size > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

}  // namespace i18n

const char* Tr(const char* id) {
  // An empty id must not reach gettext, which answers it with the catalogue's header.
  if (i18n::Current().empty() || !id || !*id) return id;
  return dgettext(i18n::kDomain, id);
}

const char* TrN(const char* singular, const char* plural, unsigned long n) {
  if (i18n::Current().empty()) return n == 1 ? singular : plural;
  return dngettext(i18n::kDomain, singular, plural, n);
}
