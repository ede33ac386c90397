// The texts the player reads, in the player's language. The message ids are
// the game's own English texts: with no catalogue chosen (the C locale, as the
// tests run) every Tr() returns its id unchanged, byte for byte.
//
// Catalogues are po/<language>.po, compiled to
// <locale dir>/<language>/LC_MESSAGES/brovak-kessarine.mo; xgettext finds the
// ids by the keywords Tr, TrN, N_ (see po/CMakeLists.txt).
#pragma once
#include <string>
#include <vector>

// Marks a text for the catalogues where it is defined; Tr() translates it where it is shown.
#define N_(text) text

namespace i18n {

inline constexpr const char* kDomain = "brovak-kessarine";

// The catalogues found under `localeDir` ("de", "en", ...), sorted.
std::vector<std::string> Catalogues(const std::string& localeDir);

// The catalogue the player's choice picks among `catalogues`: `setting` when it
// names one, else (setting "system" or empty) the first of LANGUAGE's list that
// names one, else the locale of LC_ALL, LC_MESSAGES or LANG (the first set).
// "" when the locale is C or POSIX (the texts as written); "en" for a locale
// with no catalogue of its own.
std::string Resolve(const std::string& setting, const std::vector<std::string>& catalogues);

// Translates from now on into `language` ("" = off) with the catalogues under `localeDir`.
// Only LC_MESSAGES is touched: numbers are still read and written the C way.
void Use(const std::string& localeDir, const std::string& language);
// The catalogue in use, "" when none.
const std::string& Current();

// A language's own name ("Deutsch"), or its code when it has none here.
std::string NativeName(const std::string& language);

// printf into a string; the translated formats keep their ids' conversions
// (msgfmt --check sees to it), reordered with %1$s where a language needs it.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace i18n

// The translation of `id`, or `id` itself.
const char* Tr(const char* id);
inline std::string Tr(const std::string& id) {
  return Tr(id.c_str());
}  // a copy: `id` may be a temporary
// The form of `singular`/`plural` the language uses for `n`.
const char* TrN(const char* singular, const char* plural, unsigned long n);
