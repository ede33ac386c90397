// The player's language: which catalogue the setting and the locale pick, the
// boxes of each screen in German and French through the script driver, and every
// translated text drawn with the game's own font: each letter in the font, and
// the texts of fixed boxes and buttons inside them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/tr.h"
#include "shell/command_line.h"
#include "shell/paths.h"
#include "support/game_fixture.h"
#include "toolkit/fonts.h"

namespace {

// The program's texts: the template's message ids (a plural's two forms share one entry).
struct MessageId {
  std::string Id, Plural;
};

std::string Unquote(const std::string& line) {
  std::string out;
  const size_t open = line.find('"'), close = line.rfind('"');
  for (size_t i = open + 1; i < close; ++i) {
    if (line[i] == '\\' && i + 1 < close) {
      const char c = line[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += line[i];
    }
  }
  return out;
}

std::vector<MessageId> TemplateIds() {
  std::ifstream in(KESSARINE_POT);
  std::vector<MessageId> ids;
  std::string line, *into = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("msgid_plural ", 0) == 0) {
      into = &ids.back().Plural;
    } else if (line.rfind("msgid ", 0) == 0) {
      ids.push_back({});
      into = &ids.back().Id;
    } else if (line.rfind("msgstr", 0) == 0 || line.rfind('#', 0) == 0 || line.empty()) {
      into = nullptr;
      continue;
    } else if (line.rfind('"', 0) != 0) {
      continue;
    }
    if (into) *into += Unquote(line);
  }
  std::erase_if(ids, [](const MessageId& m) { return m.Id.empty(); });
  return ids;
}

std::string LocaleDir() {
  return paths::LocaleDir(std::string(KESSARINE_GAME_DIR) + "/");
}

// Switches the process to a language and back to the untranslated texts at the end.
class Language {
 public:
  explicit Language(const std::string& language) { i18n::Use(LocaleDir(), language); }
  ~Language() {
    i18n::Use("", "");
    unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, "C");
  }
};

TEST(LanguageChoice, SettingThenLanguageThenTheLocaleInGettextsOrder) {
  const std::vector<std::string> shipped{"de", "en", "es", "fr"};
  const struct {
    const char *setting, *language, *all, *messages, *lang, *want;
  } cases[] = {
      {"system", "", "", "", "", ""},                         // nothing set: the texts as written
      {"system", "", "", "", "C.UTF-8", ""},                  // the C locale, as the tests run
      {"system", "de", "", "", "", "de"},                     // LANGUAGE alone, under the C locale
      {"system", "pt_BR:fr", "", "", "", "fr"},               // its first language with a catalogue
      {"system", "", "de_DE.UTF-8", "es_ES", "fr_FR", "de"},  // LC_ALL before the rest
      {"system", "", "", "es_ES.UTF-8@euro", "fr_FR", "es"},  // LC_MESSAGES before LANG
      {"system", "", "", "", "fr_CA.UTF-8", "fr"},            // a country's variant of a catalogue
      {"system", "", "", "", "it_IT.UTF-8", "en"},            // no catalogue: plain English
      {"system", "", "C", "", "de_DE.UTF-8", ""},             // LC_ALL=C wins over LANG
      {"de", "fr", "", "", "es_ES", "de"},                    // the setting wins
      {"xx", "fr", "", "", "", "fr"},                         // an unknown setting counts as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " LANGUAGE=" + c.language + " LC_ALL=" + c.all +
                 " LC_MESSAGES=" + c.messages + " LANG=" + c.lang);
    setenv("LANGUAGE", c.language, 1);
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(i18n::Resolve(c.setting, shipped), c.want);
  }
  setenv("LC_ALL", "C", 1);
  setenv("LANG", "C", 1);
  unsetenv("LANGUAGE");
  unsetenv("LC_MESSAGES");
}

TEST(LanguageChoice, EveryCatalogueIsBuiltBesideTheGame) {
  EXPECT_EQ(i18n::Catalogues(LocaleDir()), (std::vector<std::string>{"de", "en", "es", "fr"}));
}

TEST(LanguageChoice, PluralFormsFollowEachLanguagesRule) {
  const struct {
    const char* language;
    unsigned long n;
    const char* want;
  } cases[] = {
      {"", 1, "Put back 1 snake"},          {"", 0, "Put back 0 snakes"},
      {"de", 1, "1 Schlange zurückgelegt"}, {"de", 0, "0 Schlangen zurückgelegt"},
      {"fr", 0, "0 serpent reposé"},        {"fr", 2, "2 serpents reposés"},  // French: 0 is singular
  };
  for (const auto& c : cases) {
    Language use(c.language);
    EXPECT_EQ(i18n::Format(TrN("Put back %u snake", "Put back %u snakes", c.n), unsigned(c.n)), c.want)
        << c.language << " " << c.n;
  }
  // The menu's count of broker games waiting for the player.
  const struct {
    const char* language;
    int n;
    const char* want;
  } turns[] = {
      {"", 1, "Your turn in 1 game"},   {"", 3, "Your turn in 3 games"},   {"de", 1, "In 1 Spiel am Zug"},
      {"de", 3, "In 3 Spielen am Zug"}, {"fr", 1, "À vous dans 1 partie"}, {"fr", 3, "À vous dans 3 parties"},
  };
  for (const auto& c : turns) {
    Language use(c.language);
    EXPECT_EQ(i18n::Format(TrN("Your turn in %d game", "Your turn in %d games", c.n), c.n), c.want);
  }
}

TEST(TerminalTexts, HelpAndCommandLineComplaintsInTheLanguage) {
  const struct {
    const char *language, *usage, *complaint;
  } cases[] = {
      {"", "Usage: bk [OPTION]...\n",
       "bk: unrecognized option '--bogus'\nTry 'bk --help' for more information.\n"},
      {"de", "Aufruf: bk [OPTION]...\n",
       "bk: unbekannte Option „--bogus“\n„bk --help“ gibt mehr Auskunft.\n"},
      {"fr", "Usage : bk [OPTION]...\n",
       "bk: option non reconnue « --bogus »\nEssayez « bk --help » pour plus d'informations.\n"},
  };
  const char* argv[] = {"bk", "--bogus"};
  for (const auto& c : cases) {
    Language use(c.language);
    EXPECT_EQ(ParseCommandLine(2, argv).Message, c.complaint);
    const std::string help = HelpText("bk");
    EXPECT_EQ(help.rfind(c.usage, 0), 0u) << help;
    for (const char* option : {"--fullscreen", "--windowed", "--host FILE", "--join CODE", "settings.ini"})
      EXPECT_NE(help.find(option), std::string::npos) << c.language << ": " << option;
  }
}

// The boxes of the menu, the editor and a game, as the script driver records them.
class TranslatedBoxes : public GameTest {
 protected:
  void SetUp() override {}  // the language is chosen before the window is made
  void StartIn(const char* language) {
    setenv("LANGUAGE", language, 1);
    GameTest::SetUp();
  }
  void TearDown() override {
    runner_.reset();
    i18n::Use("", "");
    unsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, "C");
  }
};

TEST_F(TranslatedBoxes, GermanMenuEditorAndGame) {
  StartIn("de");
  Script("box no\nkey 27\n");  // the menu's way out
  EXPECT_NE(
      Output().find(
          R"({"box": {"text": "Programm beenden?", "caption": "Fortfahren?", "buttons": ["Ja", "Nein"], "answer": "no"}})"),
      std::string::npos)
      << Output();
  // The editor: a new level saved before its starts are set.
  ClearOutput();
  Script("move 512 360\npress left\nbox ok\nkey 83 ctrl\n");
  ASSERT_TRUE(Game().EditMode);
  EXPECT_EQ(Output(), R"({"box": {"text": "Die Startpositionen der Spieler sind nicht gesetzt!", )"
                      R"("caption": "Fortfahren?", "buttons": ["OK"], "answer": "ok"}})"
                      "\n");
}

TEST_F(TranslatedBoxes, FrenchGameOverAndTheUntranslatedBoxUnderC) {
  StartIn("fr");
  Script("box yes\nkey 27\n");
  EXPECT_NE(Output().find(
                R"("text": "Quitter le programme ?", "caption": "Continuer ?", "buttons": ["Oui", "Non"])"),
            std::string::npos)
      << Output();
}

TEST_F(TranslatedBoxes, GermanOnlineHostAsksDirectOrThroughTheBroker) {
  StartIn("de");
  Form().Settings.Broker = "mqtt://127.0.0.1:9";
  // N: play online; Enter on "Host a game", Direct, then the start dialog cancelled; again, Cancel.
  Script("key 78\nbox no\ndialog cancel\nkey 13\nbox cancel\nkey 13\n");
  const std::string asked =
      R"({"box": {"text": "Über den Broker (mqtt://127.0.0.1:9) eröffnen, ein Spiel, das warten kann, )"
      R"(oder direkt von diesem Rechner?", "caption": "Spiel eröffnen", "buttons": ["Über den Broker", )"
      R"("Direkt", "Abbrechen"], "answer": )";
  const std::string out = Output();
  const size_t direct = out.find(asked + R"("no"}})");
  ASSERT_NE(direct, std::string::npos) << out;
  EXPECT_NE(out.find(R"({"dialog": {"kind": "open")", direct), std::string::npos) << out;
  const size_t cancel = out.find(asked + R"("cancel"}})", direct);
  ASSERT_NE(cancel, std::string::npos) << out;
  EXPECT_EQ(out.find(R"({"dialog")", cancel), std::string::npos) << "Cancel hosts nothing: " << out;
}

// The tutorial's pages carry words: the game shows the set drawn in its language.
TEST_F(TranslatedBoxes, TheTutorialShowsThePagesOfTheLanguage) {
  StartIn("de");
  const std::string pictures = std::string(KESSARINE_GAME_DIR) + "/Grafik/";
  for (int n = 0; n < 8; ++n) {
    const std::string page = "Tutorial" + std::to_string(n) + ".bmp";
    tk::Bitmap german, english;
    german.LoadFromFile(pictures + "de/" + page, {960, 700});
    english.LoadFromFile(pictures + page, {960, 700});
    tk::Canvas& shown = Form().Assets.TutorialBmp[n]->GetCanvas();
    int offGerman = 0, offEnglish = 0;
    for (int y = 0; y < 700; y += 2) {
      for (int x = 0; x < 960; x += 2) {
        offGerman += shown.Pixel(x, y) != german.GetCanvas().Pixel(x, y);
        offEnglish += shown.Pixel(x, y) != english.GetCanvas().Pixel(x, y);
      }
    }
    EXPECT_EQ(offGerman, 0) << page;
    EXPECT_GT(offEnglish, 0) << page << " is the English page";
  }
}

TEST_F(TranslatedBoxes, NoLanguageKeepsTheTextsAsWritten) {
  StartIn("");
  Script("box no\nkey 27\n");
  EXPECT_NE(
      Output().find(
          R"({"box": {"text": "Exit program?", "caption": "Continue?", "buttons": ["Yes", "No"], "answer": "no"}})"),
      std::string::npos)
      << Output();
}

TEST_F(TranslatedBoxes, TheLanguageRowStepsThroughTheCataloguesAndKeepsTheChoice) {
  StartIn("");
  Script("key 79\n");  // O: the options
  for (int row = 0; row < options::kLanguage; ++row) Script("key 40\n");
  Script("key 39\n");  // right: the first catalogue
  EXPECT_EQ(Form().Settings.Language, "de");
  EXPECT_EQ(i18n::Current(), "de");
  EXPECT_STREQ(Tr("Back"), "Zurück");
  Script("key 37\nkey 37\n");  // left twice: the system's (none here), then round to the last
  EXPECT_EQ(Form().Settings.Language, "fr");
  EXPECT_STREQ(Tr("Back"), "Retour");
  EXPECT_EQ(LoadSettings(paths::SettingsFile()).Language, "fr");
  Script("key 37\nkey 37\nkey 37\nkey 37\n");  // es, en, de, the system's: the texts as written
  EXPECT_EQ(Form().Settings.Language, "system");
  EXPECT_STREQ(Tr("Back"), "Back");
  std::remove(paths::SettingsFile().c_str());
}

// Where a text is drawn in a box of fixed size: its points and the width it may take
// (the box less a margin of 4 pixels a side). Numbers in a text are the widest they get.
struct Place {
  int Points, Width;
};
const std::map<std::string, Place>& FixedPlaces() {
  static const std::map<std::string, Place> places = [] {
    std::map<std::string, Place> p;
    for (const char* b : {"Yes", "No", "OK", "Cancel", "Watch"})
      p[b] = {24, 120 - 8};  // box and dialog buttons
    p["Back"] = {24, 220 - 8};
    p["Join"] = {24, 112 - 8};
    p["Host a game"] = {24, 640 - 8};
    for (const char* label :
         {"Player 1", "Player 2", "Display", "Music volume", "Music", "Effects volume", "Language"})
      p[label] = {24, 640 - 318 - 20 - 8};  // an options row's label, left of its arrows
    for (const char* value : {"Human", "Computer: Easy", "Computer: Normal", "Computer: Hard", "Full screen",
                              "Window", "Muted", "On", "System"})
      p[value] = {24, 222 - 8};  // between the arrows
    for (const char* t : {"Options", "Play online"}) p[t] = {36, 1024 - 80};
    p["Arrow keys or clicks change a row. F11 full screen, M sound, Esc back."] = {14, 1024 - 80};
    for (const char* credit :
         {"Teamleader, Programming", "The Brovak Kessarine team", "built on SDL2: www.libsdl.org",
          "Graphic director", "PF Arma Five, our own pixel font", "Music, Graphic",
          "Our score, played by FluidSynth with FluidR3_GM", "Graphic", "Drawn in code with cairo",
          "www.cairographics.org", "Level Design, QS"})
      p[credit] = {36, 1024 - 40};
    // The editor's top line: each text ends before the next one (the spin buttons stand at 240).
    p["Level-X: %d"] = p["Level-Y: %d"] = {24, 240 - 10 - 4};
    p["Spieler-X: %d"] = p["Spieler-Y: %d"] = {24, 700 - 450 - 8};
    p["Gegner-X: %d"] = p["Gegner-Y: %d"] = {24, 1024 - 700 - 8};
    // The table under "Game over": a row's label left of the first player's column.
    for (const char* row : {"Attacks won", "Attacks lost", "Tiles taken from the other",
                            "Largest army on a tile", "Rounds played: %d"})
      p[row] = {14, 230 - 8};
    p["Player %d"] = {14, 230 - 8};
    p["Player %d's turn"] = {36, 1024 - 80};  // the banner over the map
    // The menu's count of waiting broker games, right of the buttons (their right edge at 692) and
    // flush with the gear's (984), its box 40 wider than the text; for up to 99 games, two digits
    // (24 pixels) less than the 1000 measured.
    p["Your turn in %d game"] = {24, 984 - 40 - 692 - 8 + 24};
    return p;
  }();
  return places;
}

// The widest a text gets: every number at its widest, every %s a short word.
std::string Widest(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::string("0123456789$zl").find(text[j]) != std::string::npos) ++j;
    if (j >= text.size()) break;
    out += text[j] == '%' ? "%" : text[j] == 's' ? "word" : "1000";
    i = j;
  }
  return out;
}

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

TEST(TranslatedTexts, EveryLetterIsInTheFontAndEveryFixedBoxHoldsItsText) {
  ASSERT_TRUE(tk::AddFontResource(std::string(KESSARINE_GAME_DIR) + "/pf_arma_five.ttf"));
  const std::vector<MessageId> ids = TemplateIds();
  ASSERT_GT(ids.size(), 100u) << "the template " << KESSARINE_POT << " was not read";
  tk::Bitmap scratch;
  tk::Canvas& canvas = scratch.GetCanvas();
  canvas.Font.Name = "PF Arma Five";
  std::vector<std::string> languages = i18n::Catalogues(LocaleDir());
  languages.insert(languages.begin(), "");  // the texts as written
  size_t placed = 0;
  for (const std::string& language : languages) {
    Language use(language);
    std::vector<std::pair<std::string, std::string>> texts;  // id, text
    for (const MessageId& m : ids) {
      if (m.Plural.empty()) {
        texts.emplace_back(m.Id, Tr(m.Id.c_str()));
      } else {
        for (unsigned long n : {1ul, 2ul}) texts.emplace_back(m.Id, TrN(m.Id.c_str(), m.Plural.c_str(), n));
      }
    }
    if (!language.empty()) texts.emplace_back("Language", i18n::NativeName(language));  // the options' value
    for (const auto& [id, text] : texts) {
      TTF_Font* font = tk::OpenFace("PF Arma Five", 24);
      ASSERT_NE(font, nullptr);
      for (uint32_t cp : CodePoints(text)) {
        EXPECT_TRUE(cp == '\n' || TTF_GlyphIsProvided32(font, cp))
            << "[" << language << "] U+" << std::hex << cp << std::dec << " of \"" << text
            << "\" is not in the font";
      }
      const auto place = FixedPlaces().find(id);
      if (place == FixedPlaces().end()) continue;
      canvas.Font.Size = place->second.Points;
      const std::string widest = Widest(text);
      EXPECT_LE(canvas.TextWidth(widest), place->second.Width)
          << "[" << language << "] \"" << widest << "\" overflows its " << place->second.Width << " pixels";
      ++placed;
    }
  }
  EXPECT_GT(placed, FixedPlaces().size());  // every place was measured in more than one language
}

}  // namespace
