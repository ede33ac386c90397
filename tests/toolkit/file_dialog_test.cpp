/*
 * Tests the file dialog from its filter and sorting rules up to a complete run inside an
 * application, and then the default keys and focus of message boxes. Most dialog tests build a
 * modal over a fresh folder tree, hand it events directly and read back its entries, selection,
 * name and chosen path, with no event loop. Where the loop itself matters, a backend delivers
 * queued events and moves the clock at each wait, so drawing and timers run as they would on
 * screen. The expected row numbers follow from the files made in the fixture, so changing those
 * files shifts many of the numbers below.
 */
#include "toolkit/file_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/headless_backend.h"
#include "toolkit/message_box.h"
#include "toolkit/timer.h"
#include "toolkit/ui_style.h"

namespace fs = std::filesystem;
using Entry = tk::FileDialogModal::Entry;

namespace {

// A key press alone, without the text that a real keyboard sends along for letters; text comes
// from Text() as a separate event.
tk::Event Key(uint16_t key) {
  tk::Event e;
  e.Type = tk::Event::Kind::KeyDown;
  e.Key = key;
  return e;
}

tk::Event Text(const std::string& text) {
  tk::Event e;
  e.Type = tk::Event::Kind::TextInput;
  e.Text = text;
  return e;
}

// Aims at the middle of the rectangle. For a rectangle one pixel wide the halved width is 0, so
// the click falls exactly on its left and top, which the message box tests use to hit a chosen
// pixel. A double click is one event with `clicks` set to 2.
tk::Event Click(const tk::Rect& r, int clicks = 1, tk::MouseButton button = tk::MouseButton::Left) {
  tk::Event e;
  e.Type = tk::Event::Kind::MouseDown;
  e.X = r.Left + r.Width() / 2;
  e.Y = r.Top + r.Height() / 2;
  e.Clicks = clicks;
  e.Button = button;
  return e;
}

// Negative values scroll towards the end of the list, positive ones back to its start.
tk::Event Wheel(int delta) {
  tk::Event e;
  e.Type = tk::Event::Kind::MouseWheel;
  e.WheelDelta = delta;
  return e;
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// dialog lists the folder.
void Touch(const fs::path& p) {
  std::ofstream(p) << "x";
}

// A folder of levels, other files, hidden things and sub-folders.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not see each other's files.
    root = fs::path(testing::TempDir()) /
           ("file_dialog_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, since one extra file would shift the rows the
    // tests count on.
    fs::remove_all(root);
    fs::create_directories(root / "A_folder");
    fs::create_directories(root / "b_folder");
    fs::create_directories(root / ".hidden");
    // A folder whose name fits the level filter: it must be listed and opened as a folder and
    // never be taken for a level.
    fs::create_directories(root / "folder.gjl");
    // Each name stands for one rule: 10 against 2 for sorting by number, capitals for ignoring
    // case, a foreign extension, a hidden file that would otherwise match, and a bare "gjl" that
    // lacks the dot of the pattern.
    for (const char* name : {"Level10.gjl", "Level2.gjl", "UPPER.GJL", "notes.txt", ".secret.gjl", "gjl"}) {
      Touch(root / name);
    }
    Touch(root / "A_folder" / "inner.gjl");
  }
  void TearDown() override { fs::remove_all(root); }

  tk::FileDialogModal Dialog(const fs::path& dir, tk::FileDialog::Kind kind = tk::FileDialog::Kind::Save) {
    return tk::FileDialogModal(kind, "Save level", dir.string(), "Level-Datei|*.gjl");
  }
  // Folders get a trailing slash, so one list of strings checks name, kind and order together.
  static std::vector<std::string> Names(const tk::FileDialogModal& d) {
    std::vector<std::string> names;
    for (const Entry& e : d.Entries()) names.push_back(e.Name + (e.Folder ? "/" : ""));
    return names;
  }
  // Passes the events straight to the dialog, one after another. It does not stop when the dialog
  // is done, so events after an accepting one would still be delivered.
  static void Feed(tk::FileDialogModal& d, std::initializer_list<tk::Event> events) {
    for (const tk::Event& e : events) d.HandleEvent(e);
  }

  fs::path root;
};

TEST(FileFilterTest, MatchesItsPatternsIgnoringCase) {
  const tk::FileFilter levels = tk::FileFilter::Parse("Level-Datei|*.gjl");
  EXPECT_EQ(levels.Description, "Level-Datei");
  EXPECT_EQ(levels.Patterns, std::vector<std::string>{"*.gjl"});
  // The star may stand for nothing, so ".gjl" matches, but the whole name must be used up, so
  // "a.gjl.bak" and "a.gjlx" do not.
  const struct {
    const char* name;
    bool match;
  } cases[] = {{"a.gjl", true}, {"A.GJL", true}, {".gjl", true},    {"a.gjl.bak", false},
               {"gjl", false},  {"a.gj", false}, {"a.gjlx", false}, {"x.txt", false}};
  for (const auto& c : cases) EXPECT_EQ(levels.Matches(c.name), c.match) << c.name;

  // One entry may hold several patterns, split at semicolons with the blanks around them dropped.
  // The bars separate entries, and the later ones play no part in this parse.
  const tk::FileFilter several = tk::FileFilter::Parse("Pictures|*.bmp; *.png|Other|*.txt");
  EXPECT_EQ(several.Patterns, (std::vector<std::string>{"*.bmp", "*.png"}));
  EXPECT_TRUE(several.Matches("x.PNG"));
  EXPECT_FALSE(several.Matches("x.txt"));  // only the first entry counts
  EXPECT_TRUE(tk::FileFilter::Parse("").Matches("anything"));
  EXPECT_TRUE(tk::FileFilter::Parse("L|Level?.gjl").Matches("Level7.gjl"));
  // A question mark stands for exactly one character, so the two digits of "Level10" are one too
  // many.
  EXPECT_FALSE(tk::FileFilter::Parse("L|Level?.gjl").Matches("Level10.gjl"));
}

TEST(FileFilterTest, NaturalOrderComparesDigitRunsByValueAndIgnoresCase) {
  // In "x9y" and "x10a" the numbers 9 and 10 decide before the letters behind them are looked at.
  // "007" counts as 7 and so comes before "8", and a name that is the beginning of another comes
  // first.
  const struct {
    const char *a, *b;
  } ordered[] = {
      {"Level2", "Level10"}, {"level3", "Level4"}, {"a", "B"},        {"Level", "Level0"},
      {"x9y", "x10a"},       {"007", "8"},         {"a1b2", "a1b10"}, {"Level1.gjl", "Level1a.gjl"}};
  for (const auto& o : ordered) {
    // Both directions are checked, and equal names below too: a sort needs a strict order, in
    // which two names are never each less than the other.
    EXPECT_TRUE(tk::NaturalLess(o.a, o.b)) << o.a << " < " << o.b;
    EXPECT_FALSE(tk::NaturalLess(o.b, o.a)) << o.b << " < " << o.a;
  }
  EXPECT_FALSE(tk::NaturalLess("same", "same"));
  // Names that differ only in case still get a strict order.
  EXPECT_NE(tk::NaturalLess("abc", "ABC"), tk::NaturalLess("ABC", "abc"));
}

TEST_F(FileDialogTest, ListsParentFoldersAndMatchingFilesSortedWithoutHiddenOnes) {
  tk::FileDialogModal d = Dialog(root);
  EXPECT_EQ(d.Folder(), root.string());
  EXPECT_TRUE(d.FolderReadable());
  // These rows are the base for the numbers used in later tests: 0 is the parent, 1 to 3 are the
  // folders, 4 is Level2.gjl, 5 Level10.gjl and 6 UPPER.GJL. Nothing is selected at first, which
  // reads as -1.
  EXPECT_EQ(Names(d), (std::vector<std::string>{"../", "A_folder/", "b_folder/", "folder.gjl/", "Level2.gjl",
                                                "Level10.gjl", "UPPER.GJL"}));
  EXPECT_EQ(d.Selected(), -1);
  EXPECT_EQ(d.Name(), "");
  EXPECT_FALSE(d.Done());

  // Links count as what they lead to; broken or looping ones are left out.
  fs::create_directories(root / "links");
  // A link to itself can never be resolved, so asking for its type fails. The listing has to skip
  // such an entry and still show the others.
  fs::create_symlink("loop.gjl", root / "links" / "loop.gjl");
  fs::create_symlink("nowhere.gjl", root / "links" / "dangling.gjl");
  // Link targets are relative to the folder holding the link, hence the step up. This one must
  // sort among the folders although the entry itself is a link.
  fs::create_symlink("../A_folder", root / "links" / "to_a");
  fs::create_symlink("../Level2.gjl", root / "links" / "good.gjl");
  EXPECT_EQ(Names(Dialog(root / "links")), (std::vector<std::string>{"../", "to_a/", "good.gjl"}));

  // A trailing separator names the same folder; the root has no parent entry.
  EXPECT_EQ(Dialog(root.string() + "/").Folder(), root.string());
  EXPECT_NE(Dialog("/").Entries().front().Name, "..");
}

TEST_F(FileDialogTest, SeveralFileTypesAreOfferedOneAtATimeFirstOneFirst) {
  Touch(root / "game.kgs");
  Touch(root / "b_folder" / "saved.kgs");
  tk::FileDialogModal d(tk::FileDialog::Kind::Open, "Open level", root.string(),
                        "Level-Datei|*.gjl|Saved game|*.kgs");
  const std::vector<std::string> folders{"../", "A_folder/", "b_folder/", "folder.gjl/"};
  // The folders stay listed under either file type; only the files behind them change.
  auto with = [&](std::vector<std::string> files) {
    std::vector<std::string> all = folders;
    all.insert(all.end(), files.begin(), files.end());
    return all;
  };
  EXPECT_EQ(Names(d), with({"Level2.gjl", "Level10.gjl", "UPPER.GJL"}));
  // With two types, Tab goes from 0 to 1 and the click below from 1 round to 0.
  Feed(d, {Key(tk::vk::Tab)});
  EXPECT_EQ(d.FilterIndex(), 1u);
  EXPECT_EQ(Names(d), with({"game.kgs"}));
  Feed(d, {Click(d.TypesField())});  // a click steps on, round to the first again
  EXPECT_EQ(d.FilterIndex(), 0u);
  EXPECT_EQ(Names(d), with({"Level2.gjl", "Level10.gjl", "UPPER.GJL"}));

  // Each type may have a folder of its own, shown when it is chosen.
  tk::FileDialogModal own(tk::FileDialog::Kind::Open, "Open level", root.string(),
                          "Level-Datei|*.gjl|Saved game|*.kgs", {"", (root / "b_folder").string()});
  // Choosing the second type moves the dialog to that type's folder. Only b_folder holds
  // saved.kgs, so the listing proves that the folder was read again and not just filtered anew.
  Feed(own, {Key(tk::vk::Tab)});
  EXPECT_EQ(own.Folder(), (root / "b_folder").string());
  EXPECT_EQ(Names(own), (std::vector<std::string>{"../", "saved.kgs"}));
  Feed(own, {Key(tk::vk::Tab)});
  EXPECT_EQ(own.Folder(), (root / "b_folder").string());  // no folder of its own: stays

  // With one type, Tab and the field do nothing.
  tk::FileDialogModal one = Dialog(root);
  Feed(one, {Key(tk::vk::Tab), Click(one.TypesField())});
  EXPECT_EQ(one.FilterIndex(), 0u);
  EXPECT_FALSE(one.Done());
}

TEST_F(FileDialogTest, FolderThatCannotBeReadShowsNoEntriesButStillAcceptsAName) {
  // Both ways to fail are covered: a path that does not exist and one that is a file.
  for (const fs::path& dir : {root / "missing", root / "notes.txt"}) {
    tk::FileDialogModal d = Dialog(dir, tk::FileDialog::Kind::Open);
    EXPECT_FALSE(d.FolderReadable()) << dir;
    EXPECT_EQ(Names(d), std::vector<std::string>{"../"}) << dir;
    // With ".." as the only row, moving down twice, scrolling and End must all stop at row 0 and
    // not run past the list.
    Feed(d, {Key(tk::vk::Down), Key(tk::vk::Down), Wheel(-5), Key(tk::vk::End)});
    EXPECT_EQ(d.Selected(), 0);
    Feed(d, {Key(tk::vk::Return)});  // ".." leads out to the readable parent
    EXPECT_EQ(d.Folder(), root.string());
    EXPECT_TRUE(d.FolderReadable());
  }
  tk::FileDialogModal d = Dialog(root / "missing", tk::FileDialog::Kind::Open);
  ASSERT_TRUE(tk::AddFontResource("pf_arma_five.ttf"));
  tk::Bitmap picture;
  picture.SetSize(1024, 768);
  d.Paint(picture.GetCanvas(), 1024, 768);  // says so instead of failing
  EXPECT_TRUE(picture.SaveToFile(testing::TempDir() + "/file_dialog_unreadable.bmp"));
  // The dialog does not insist that the file exists, even for opening: it returns the joined path,
  // and what to do about an absent file is left to the caller.
  Feed(d, {Text("lost"), Key(tk::vk::Return)});
  ASSERT_TRUE(d.Accepted());
  EXPECT_EQ(d.ChosenPath(), (root / "missing" / "lost").string());
}

TEST_F(FileDialogTest, ArrowsAndEnterWalkIntoFoldersAndBackAndAcceptAFile) {
  tk::FileDialogModal d = Dialog(root);
  // The first Down goes from no selection to row 0, the second to A_folder in row 1.
  Feed(d, {Key(tk::vk::Down), Key(tk::vk::Down)});
  EXPECT_EQ(d.Selected(), 1);
  EXPECT_EQ(d.Name(), "");  // a folder does not fill the name
  Feed(d, {Key(tk::vk::Return)});
  EXPECT_EQ(d.Folder(), (root / "A_folder").string());
  EXPECT_EQ(Names(d), (std::vector<std::string>{"../", "inner.gjl"}));
  EXPECT_FALSE(d.Done());

  // Going up selects the folder that was left, so a player who opened the wrong one can go on from
  // the same place.
  Feed(d, {Key(tk::vk::Down), Key(tk::vk::Return)});  // ".."
  EXPECT_EQ(d.Folder(), root.string());
  EXPECT_EQ(d.Selected(), 1) << "the folder just left is selected";

  // From row 1 three steps lead past b_folder and folder.gjl to row 4, Level2.gjl, and landing on
  // a file copies its name into the field.
  Feed(d, {Key(tk::vk::Down), Key(tk::vk::Down), Key(tk::vk::Down)});
  EXPECT_EQ(d.Name(), "Level2.gjl");
  Feed(d, {Key(tk::vk::Up)});  // back onto a folder: the name stays, Enter opens the folder
  EXPECT_EQ(d.Name(), "Level2.gjl");
  Feed(d, {Key(tk::vk::End)});
  EXPECT_EQ(d.Name(), "UPPER.GJL");
  // Down on the last row stays there; Home then goes to the first.
  Feed(d, {Key(tk::vk::Down), Key(tk::vk::Home)});
  EXPECT_EQ(d.Selected(), 0);
  // The list is shorter than a page, so Page Down from row 0 stops at row 6. Up leads to row 5,
  // Level10.gjl, which Enter accepts.
  Feed(d, {Key(tk::vk::Next), Key(tk::vk::Up), Key(tk::vk::Return)});
  ASSERT_TRUE(d.Accepted());
  EXPECT_EQ(d.ChosenPath(), (root / "Level10.gjl").string());
}

TEST_F(FileDialogTest, TypedTextEditsTheNameAndEnterAcceptsItInTheCurrentFolder) {
  tk::FileDialogModal d = Dialog(root);
  // Letter keys also arrive as key-downs: only their text counts.
  Feed(d, {Key('M'), Text("my"), Key('Y'), Text(" lev\x01"), Text("\xC3\xA9"), Key(tk::vk::Back),
           Key(tk::vk::Back), Key(tk::vk::Back), Text("evel 2")});
  EXPECT_EQ(d.Name(), "my level 2");
  Feed(d, {Key(tk::vk::Return)});
  ASSERT_TRUE(d.Accepted());
  EXPECT_EQ(d.ChosenPath(), (root / "my level 2").string());

  // Backspace on an empty field and Enter with nothing to accept do nothing.
  tk::FileDialogModal empty = Dialog(root);
  // A name of blanks alone counts as no name, so Enter leaves the dialog open.
  Feed(empty, {Key(tk::vk::Back), Text("   "), Key(tk::vk::Return)});
  EXPECT_FALSE(empty.Done());
}

TEST_F(FileDialogTest, TypedNameOfAFileSelectsItAndTypedFolderNamesOpenThem) {
  tk::FileDialogModal d = Dialog(root);
  // One letter short of an existing file selects nothing. The final "l" completes the name, and
  // the selection jumps to that file's row, 4.
  Feed(d, {Text("Level2.gj")});
  EXPECT_EQ(d.Selected(), -1);
  Feed(d, {Text("l")});
  EXPECT_EQ(d.Selected(), 4);

  // A typed folder may be a plain name, the parent, a name with a trailing slash or a full path.
  // The last case also fits the level filter, yet being a folder decides. In each case Enter opens
  // it and empties the field, as the name has served its purpose.
  const struct {
    std::string typed;
    fs::path folder;
  } cases[] = {{"A_folder", root / "A_folder"},
               {"..", root.parent_path()},
               {"b_folder/", root / "b_folder"},
               {(root / "A_folder").string(), root / "A_folder"},
               {"folder.gjl", root / "folder.gjl"}};
  for (const auto& c : cases) {
    tk::FileDialogModal nav = Dialog(root);
    Feed(nav, {Text(c.typed), Key(tk::vk::Return)});
    EXPECT_FALSE(nav.Done()) << c.typed;
    EXPECT_EQ(nav.Folder(), c.folder.string()) << c.typed;
    EXPECT_EQ(nav.Name(), "") << c.typed;
  }
  tk::FileDialogModal absent = Dialog(root);
  Feed(absent, {Text("nowhere/"), Key(tk::vk::Return)});
  EXPECT_FALSE(absent.Done()) << "a folder that does not exist is neither opened nor chosen";
}

TEST_F(FileDialogTest, TypedNameSurvivesAFolderChangeButAPickedOneDoesNot) {
  tk::FileDialogModal typed = Dialog(root);
  // Two steps down from no selection reach A_folder, so the first Enter opens it and does not save
  // under the typed name.
  Feed(typed, {Text("fresh"), Key(tk::vk::Down), Key(tk::vk::Down), Key(tk::vk::Return)});
  EXPECT_EQ(typed.Folder(), (root / "A_folder").string());
  EXPECT_EQ(typed.Name(), "fresh");
  Feed(typed, {Key(tk::vk::Return)});  // type a name, pick its folder, Enter saves there
  ASSERT_TRUE(typed.Accepted());
  EXPECT_EQ(typed.ChosenPath(), (root / "A_folder" / "fresh").string());

  tk::FileDialogModal picked = Dialog(root);
  // End picks UPPER.GJL, then Home and Down lead onto the parent and A_folder. The name came from
  // the list of this folder and would mean a different file elsewhere, so opening A_folder must
  // clear it.
  Feed(picked, {Key(tk::vk::End), Key(tk::vk::Home), Key(tk::vk::Down)});
  EXPECT_EQ(picked.Name(), "UPPER.GJL") << "moving onto folders keeps the picked name";
  Feed(picked, {Key(tk::vk::Return)});
  EXPECT_EQ(picked.Folder(), (root / "A_folder").string());
  EXPECT_EQ(picked.Name(), "");
}

TEST_F(FileDialogTest, EscapeAndCancelButtonCancelAndLeaveTheDialogsChoiceAlone) {
  tk::HeadlessBackend backend;
  tk::Application app(backend);
  tk::FileDialog dialog(app, tk::FileDialog::Kind::Save);
  dialog.InitialDir = root.string();
  // A choice made earlier, put here to show that cancelling leaves it in place.
  dialog.FileName = "/earlier/choice.gjl";

  tk::FileDialogModal esc = Dialog(root);
  Feed(esc, {Text("name"), Key(tk::vk::Escape)});
  tk::FileDialogModal button = Dialog(root);
  // The button areas can be asked for before the dialog has been painted, so clicks need no
  // drawing here.
  Feed(button, {Text("name"), Click(button.CancelButton())});
  for (tk::FileDialogModal* d : {&esc, &button}) {
    EXPECT_TRUE(d->Done());
    EXPECT_FALSE(d->Accepted());
    // Hands the chosen path over to the dialog and returns true only if the modal was accepted;
    // otherwise FileName keeps its earlier value.
    EXPECT_FALSE(tk::FileDialogModalChose(*d, dialog));
    EXPECT_EQ(dialog.FileName, "/earlier/choice.gjl");
  }

  tk::FileDialogModal ok = Dialog(root);
  Feed(ok, {Text("named"), Click(ok.OkButton())});
  ASSERT_TRUE(tk::FileDialogModalChose(ok, dialog));
  dialog.DefaultExt = "gjl";
  // The extension is a separate step after the choice: "named" becomes "named.gjl" only here.
  dialog.AddDefaultExtension();
  EXPECT_EQ(dialog.FileName, (root / "named.gjl").string());
}

TEST_F(FileDialogTest, ClickSelectsDoubleClickOpensOrAcceptsOtherButtonsDoNothing) {
  tk::FileDialogModal d = Dialog(root, tk::FileDialog::Kind::Open);
  Feed(d, {Click(d.RowArea(5))});
  EXPECT_EQ(d.Selected(), 5);
  EXPECT_EQ(d.Name(), "Level10.gjl");
  // Three clicks that must change nothing: the right button on a folder, row 8 below the last
  // entry, which is row 6, and the corner of the screen outside the dialog.
  Feed(d, {Click(d.RowArea(2), 1, tk::MouseButton::Right), Click(d.RowArea(8)), Click(tk::Rect{0, 0, 5, 5})});
  EXPECT_EQ(d.Selected(), 5);

  // On a real double click the single click comes first, so row 1 is selected and then opened by
  // the event with a count of 2.
  Feed(d, {Click(d.RowArea(1)), Click(d.RowArea(1), 2)});
  EXPECT_EQ(d.Folder(), (root / "A_folder").string());
  // Row 1 is now inner.gjl, because the list has changed to that of A_folder. The double click
  // alone both selects and accepts it.
  Feed(d, {Click(d.RowArea(1), 2)});
  ASSERT_TRUE(d.Accepted());
  EXPECT_EQ(d.ChosenPath(), (root / "A_folder" / "inner.gjl").string());

  // A click in the name field gives Enter back to the name.
  tk::FileDialogModal field = Dialog(root);
  // After the click on the folder row Enter would open A_folder. The click in the field returns it
  // to the name, so "typed" is accepted in the folder shown.
  Feed(field, {Text("typed"), Click(field.RowArea(1)), Click(field.NameField()), Key(tk::vk::Return)});
  ASSERT_TRUE(field.Accepted());
  EXPECT_EQ(field.ChosenPath(), (root / "typed").string());
}

TEST_F(FileDialogTest, LongListsScrollByWheelAndFollowTheSelection) {
  // Together with the seven entries of the fixture this makes 47, more than fit in the list.
  for (int i = 0; i < 40; ++i) Touch(root / ("many" + std::to_string(i) + ".gjl"));
  tk::FileDialogModal d = Dialog(root);
  const int total = int(d.Entries().size());
  const int rows = d.VisibleRows();
  // The checks below need room to scroll: a notch moves three rows, which must not already reach
  // the end.
  ASSERT_GT(total, rows + 6);
  Feed(d, {Wheel(-1)});
  EXPECT_EQ(d.FirstVisible(), 3);
  EXPECT_EQ(d.Selected(), -1) << "scrolling does not move the selection";
  // The first notch back undoes the three rows; the second must stop at 0 and not go negative.
  Feed(d, {Wheel(1), Wheel(1)});
  EXPECT_EQ(d.FirstVisible(), 0);
  Feed(d, {Wheel(-100)});
  // However far the wheel turns, the last row stops at the bottom of the list and no empty rows
  // appear below it.
  EXPECT_EQ(d.FirstVisible(), total - rows);

  Feed(d, {Key(tk::vk::Home)});
  EXPECT_EQ(d.FirstVisible(), 0);
  // Starting from row 0, as many steps as there are visible rows lead one row past the bottom. The
  // list then scrolls by that one row only, so the first visible row is 1.
  for (int i = 0; i < rows; ++i) Feed(d, {Key(tk::vk::Down)});
  EXPECT_EQ(d.Selected(), rows);
  EXPECT_EQ(d.FirstVisible(), 1);
  Feed(d, {Key(tk::vk::Next), Key(tk::vk::Next), Key(tk::vk::Next), Key(tk::vk::Next)});
  EXPECT_EQ(d.Selected(), total - 1);
  EXPECT_EQ(d.FirstVisible(), total - rows);

  // A click goes to the row shown there, wherever the list is scrolled.
  Feed(d, {Click(d.RowArea(0))});
  // Row areas count from the first visible row, so a click on area 0 must pick the entry at `total
  // - rows`.
  EXPECT_EQ(d.Selected(), total - rows);
  EXPECT_EQ(d.Name(), d.Entries()[total - rows].Name);
}

// A window whose modals are drawn and answered by events, as on screen.
class LiveBackend : public tk::HeadlessBackend {
 public:
  // Without a ready answer the application draws the modal and runs it on the events below.
  std::optional<tk::ModalAnswer> Answer(const tk::ModalRequest&) override { return std::nullopt; }
  // One event arrives every 20 ms: a poll (a deadline already passed) finds none waiting.
  bool WaitEvent(tk::Event& event, tk::Millis deadline) override {
    // Returning false without moving the clock lets a loop that polls for waiting events finish
    // its round and draw.
    if (deadline <= Now()) return false;
    SetNow(Now() + 20);
    // Called before the next event is taken, when the earlier ones have been handled, so the hook
    // sees their effect on screen.
    if (onWait) onWait();
    if (events.empty()) {
      ++starved;
      event = Key(tk::vk::Escape);  // never hang a test
      return true;
    }
    event = events.front();
    events.pop_front();
    return true;
  }
  std::deque<tk::Event> events;
  std::function<void()> onWait;
  // Counts the waits that found no event queued. A test expects 0, as otherwise the Escape given
  // instead may have ended the dialog.
  int starved = 0;
};

TEST_F(FileDialogTest, ExecuteShowsTheDrawnDialogOverTheFrameWithTimersRunning) {
  ASSERT_TRUE(tk::AddFontResource("pf_arma_five.ttf"));
  LiveBackend backend;
  tk::Application app(backend);
  tk::Form form(app);
  form.SetBounds(0, 0, 1024, 768);
  app.SetMainForm(&form);
  tk::Timer ticker(app, 40, true);
  int ticks = 0;
  ticker.OnTimer = [&] { ++ticks; };

  tk::FileDialog dialog(app, tk::FileDialog::Kind::Save);
  dialog.InitialDir = root.string();
  dialog.Filter = "Level-Datei|*.gjl";
  dialog.DefaultExt = "gjl";
  dialog.Title = "Save level";
  // Kept outside the test's folder, to be looked at.
  const std::string shot = testing::TempDir() + "/file_dialog.bmp";
  tk::Color selectedColour;
  // Five steps down pick Level2.gjl, four Backspaces cut it to "Level2", and "b" makes it
  // "Level2b". The default extension is added on accepting, which gives Level2b.gjl.
  backend.events = {Key(tk::vk::Down), Key(tk::vk::Down), Key(tk::vk::Down),  Key(tk::vk::Down),
                    Key(tk::vk::Down), Key(tk::vk::Back), Key(tk::vk::Back),  Key(tk::vk::Back),
                    Key(tk::vk::Back), Text("b"),         Key(tk::vk::Return)};
  backend.onWait = [&] {
    // Of the eleven events six are left once the five steps down have been handled, so the frame
    // is composed exactly once, at that moment.
    if (backend.events.size() != 6) return;
    // Five rows down: "Level2.gjl" is selected and fills the name.
    SDL_Surface* composed = app.ComposeFrame();
    ASSERT_NE(composed, nullptr);
    ASSERT_TRUE(tk::SaveFrame(composed, shot));
    // The running dialog is out of reach inside Execute. A second one of the same kind has the
    // same layout, so its row 4 tells where the selected row lies in the composed frame.
    tk::FileDialogModal probe(tk::FileDialog::Kind::Save, "", root.string(), "");
    const tk::Rect row = probe.RowArea(4);
    // Taken close to the right end of the row, where the short file name does not reach, so the
    // pixel shows the row's background.
    selectedColour = tk::Canvas(composed).Pixel(row.Right - 8, row.Top + 3);
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(backend.starved, 0);
  EXPECT_EQ(dialog.FileName, (root / "Level2b.gjl").string());
  // Eleven waits of 20 ms make 220 ms, enough for the 40 ms timer to fire at least four times
  // while the dialog holds the program.
  EXPECT_GE(ticks, 4) << "timers keep firing behind the dialog";
  EXPECT_EQ(selectedColour, tk::style::kSelection);
}

// A preview hook grows a pane right of the list, which keeps its width, and is
// handed the selected file (never a folder); a save dialog has no pane.
TEST_F(FileDialogTest, AnOpenDialogPreviewsTheSelectedFileBesideTheList) {
  ASSERT_TRUE(tk::AddFontResource("pf_arma_five.ttf"));
  std::vector<std::string> handed;
  tk::Rect handedArea;
  // Stands in for a picture of the level: it draws nothing and keeps the path and area it was
  // given, so each call is visible in `handed`.
  auto hook = [&](tk::Canvas&, const tk::Rect& area, const std::string& path) {
    handed.push_back(path);
    handedArea = area;
  };
  const auto open = tk::FileDialog::Kind::Open;
  // The same dialog without a hook, as the measure for the list's width.
  tk::FileDialogModal plain(open, "Open level", root.string(), "Level-Datei|*.gjl");
  tk::FileDialogModal d(open, "Open level", root.string(), "Level-Datei|*.gjl", {}, {}, hook);
  tk::Bitmap screen;
  screen.SetSize(1024, 768);
  auto paint = [&] {
    d.Paint(screen.GetCanvas(), 1024, 768);
    plain.Paint(screen.GetCanvas(), 1024, 768);
  };
  paint();
  EXPECT_TRUE(handed.empty()) << "nothing is selected";
  EXPECT_EQ(d.RowArea(0).Width(), plain.RowArea(0).Width());
  EXPECT_GT(d.PreviewArea().Left, d.RowArea(0).Right);
  EXPECT_EQ(plain.PreviewArea().Width(), 0);

  Feed(d, {Click(d.RowArea(1))});  // A_folder/
  paint();
  EXPECT_TRUE(handed.empty());
  Feed(d, {Click(d.RowArea(4))});  // Level2.gjl
  paint();
  // One entry after one paint: the hook is called once for each drawing of a selected file, with
  // the full path.
  ASSERT_EQ(handed, (std::vector<std::string>{(root / "Level2.gjl").string()}));
  const tk::Rect pane = d.PreviewArea();
  // Right and bottom are exclusive, so the last pixel inside the handed area is one less on each
  // axis.
  EXPECT_TRUE(pane.Contains(handedArea.Left, handedArea.Top) &&
              pane.Contains(handedArea.Right - 1, handedArea.Bottom - 1));

  LiveBackend backend;
  tk::Application app(backend);
  tk::FileDialog save(app, tk::FileDialog::Kind::Save);
  save.InitialDir = root.string();
  save.Preview = hook;
  const auto modal = tk::CreateFileDialogModal(save);
  // The hook was set on this dialog as well, so the empty pane comes from its being a save dialog.
  EXPECT_EQ(static_cast<tk::FileDialogModal&>(*modal).PreviewArea().Width(), 0);
}

// The dialog never shows a bare machine path for the game's own folders or the user's.
TEST(FileDialogFolder, IsShownRelativeToTheGameOrTheHomeFolder) {
  struct Case {
    const char *Folder, *Base, *Home, *Shown;
  } cases[] = {
      {"/opt/game/Level", "/opt/game/", "/home/ann", "Level/"},
      {"/opt/game/Level/mine", "/opt/game", "/home/ann", "Level/mine/"},
      {"/opt/game", "/opt/game/", "/home/ann", "./"},
      {"/home/ann/levels", "/opt/game/", "/home/ann", "~/levels/"},
      {"/home/ann", "/opt/game/", "/home/ann/", "~/"},
      {"/home/ann/game/Level", "/home/ann/game/", "/home/ann", "Level/"},  // the game's folder first
      {"/opt/gamete/x", "/opt/game/", "/home/ann", "/opt/gamete/x/"},      // a sibling is not inside
      {"/tmp", "", "", "/tmp/"},
      {"/", "/opt/game/", "/home/ann", "/"},
  };
  // A base or home folder counts the same with or without a trailing slash, and must match up to
  // the end of a path part: "/opt/gamete" only begins like "/opt/game". The game's folder is tried
  // before the home folder, so a game installed in the latter still shows "Level/".
  for (const Case& c : cases) {
    EXPECT_EQ(tk::ShownFolder(c.Folder, c.Base, c.Home), c.Shown) << c.Folder;
  }
}

// Behind a box or dialog the frame goes on, at half its brightness.
TEST(ModalDim, HalvesEveryColourOfTheRectangle) {
  tk::Bitmap b;
  b.SetSize(4, 2);
  tk::Canvas& c = b.GetCanvas();
  c.Brush.Colour = tk::Color{200, 101, 7};
  c.FillRect(tk::Rect{0, 0, 4, 2});
  // The rectangle runs past the right edge of a bitmap four wide and must be cut off there. Halves
  // are rounded down, 101 to 50 and 7 to 3. Column 0 and row 1 lie outside and keep their colour.
  c.Dim(tk::Rect{1, 0, 10, 1});
  EXPECT_EQ(c.Pixel(0, 0), (tk::Color{200, 101, 7}));
  EXPECT_EQ(c.Pixel(1, 0), (tk::Color{100, 50, 3}));
  EXPECT_EQ(c.Pixel(3, 0), (tk::Color{100, 50, 3}));
  EXPECT_EQ(c.Pixel(1, 1), (tk::Color{200, 101, 7}));
}

}  // namespace

namespace {

TEST_F(FileDialogTest, TheNameFieldEditsLikeATextFieldAndPastes) {
  tk::FileDialogModal d = Dialog(root);
  d.SetName("arena v1.2");
  std::string clipboard = "Ä b\nsecond line";
  // The clipboard is reached through this hook, so the test supplies its own text and does not
  // touch the system's.
  d.Paste = [&] { return clipboard; };
  auto ctrl = [](uint16_t key) {
    tk::Event e = Key(key);
    e.Shift.Ctrl = true;
    return e;
  };
  // The steps build on each other, each starting from the name and caret the last one left. The
  // caret is counted in bytes but never stops inside a character. SetName leaves it at the end,
  // 10, so three steps left give 7, just behind the "v" that Backspace then removes.
  struct Step {
    std::vector<tk::Event> events;
    const char* name;
    size_t caret;
  } steps[] = {
      {{Key(tk::vk::Left), Key(tk::vk::Left), Key(tk::vk::Left)}, "arena v1.2", 7},
      {{Key(tk::vk::Back)}, "arena 1.2", 6},
      {{Text("w")}, "arena w1.2", 7},
      {{Key(tk::vk::Delete)}, "arena w.2", 7},
      {{Key(tk::vk::Home), Key(tk::vk::Back), Key(tk::vk::Delete)}, "rena w.2", 0},
      {{Key(tk::vk::End), Key(tk::vk::Right), Key(tk::vk::Delete)}, "rena w.2", 8},
      {{Key(tk::vk::Home), ctrl('V')}, "Ä brena w.2", 4},  // one line of it; Ä is two bytes
      {{Key(tk::vk::Home), Key(tk::vk::Right), Key(tk::vk::Delete)}, "Äbrena w.2", 2},
  };
  for (const Step& s : steps) {
    for (const tk::Event& e : s.events) d.HandleEvent(e);
    EXPECT_EQ(d.Name(), s.name);
    EXPECT_EQ(d.Caret(), s.caret) << s.name;
  }
  EXPECT_EQ(d.Selected(), -1) << "Home and End edit the name, they do not pick from the list";
  Feed(d, {Key(tk::vk::Return)});
  ASSERT_TRUE(d.Accepted());
  // The edited name, with its letter of two bytes, must reach the path unchanged.
  EXPECT_EQ(d.ChosenPath(), (root / "Äbrena w.2").string());
}

}  // namespace

TEST(FileDialogExtension, SaveNamesEndInTheLevelExtensionOpenNamesWhenNoFileMatches) {
  tk::HeadlessBackend backend;
  tk::Application app(backend);
  const fs::path dir = fs::path(testing::TempDir()) / "extension_rule";
  fs::create_directories(dir);
  // The one file that exists. It separates the two kinds: saving as "plain.bin" still adds the
  // level extension, while opening takes the file as it is.
  std::ofstream(dir / "plain.bin") << "x";
  struct Case {
    tk::FileDialog::Kind kind;
    const char* typed;
    const char* chosen;
  } cases[] = {
      {tk::FileDialog::Kind::Save, "arena v1.2", "arena v1.2.gjl"},
      {tk::FileDialog::Kind::Save, "arena", "arena.gjl"},
      {tk::FileDialog::Kind::Save, "arena.gjl", "arena.gjl"},
      {tk::FileDialog::Kind::Save, "ARENA.GJL", "ARENA.GJL"},
      {tk::FileDialog::Kind::Save, "plain.bin", "plain.bin.gjl"},
      {tk::FileDialog::Kind::Open, "arena v1.2", "arena v1.2.gjl"},
      {tk::FileDialog::Kind::Open, "plain.bin", "plain.bin"},
      {tk::FileDialog::Kind::Open, "arena", "arena.gjl"},
  };
  for (const Case& c : cases) {
    tk::FileDialog dialog(app, c.kind);
    dialog.DefaultExt = "gjl";
    // Set directly, without showing a dialog, so only the extension rule is tested.
    dialog.FileName = (dir / c.typed).string();
    dialog.AddDefaultExtension();
    EXPECT_EQ(dialog.FileName, (dir / c.chosen).string());
  }
  fs::remove_all(dir);
}

TEST(MessageBoxKeys, EnterAnswersNoOnQuestionsThatLoseWorkAndYOrAClickAnswersYes) {
  // Each call uses a new box, so the focus or answer of one check cannot influence the next.
  auto answer = [](bool enterAnswersNo, std::initializer_list<tk::Event> events) {
    tk::MessageBoxModal box("Level changes have not been saved. Continue?", "Continue?", tk::Buttons::YesNo,
                            enterAnswersNo);
    tk::Bitmap frame;
    frame.SetSize(1024, 768);
    box.Paint(frame.GetCanvas(), 1024, 768);  // lays out the buttons
    for (const tk::Event& e : events) box.HandleEvent(e);
    return box.Result();
  };
  tk::Event overYes;
  overYes.Type = tk::Event::Kind::MouseMove;
  {
    // Find Yes: the left button, in the lower part of the centred box.
    tk::MessageBoxModal probe("x", "y", tk::Buttons::YesNo);
    tk::Bitmap frame;
    frame.SetSize(1024, 768);
    probe.Paint(frame.GetCanvas(), 1024, 768);
    // Searches the lower half of the screen left of the middle, in steps of two pixels, until a
    // click answers Yes. Setting X ends the outer loop as well. The point is used again on boxes
    // with a longer text, so their Yes button has to cover it too.
    for (int y = 384; y < 768 && overYes.X == 0; y += 2) {
      for (int x = 300; x < 512; x += 2) {
        tk::Event click = Click(tk::Rect{x, y, x + 1, y + 1});
        probe.HandleEvent(click);
        if (probe.Result() == tk::ModalResult::Yes) {
          overYes.X = x;
          overYes.Y = y;
          break;
        }
      }
    }
    ASSERT_NE(overYes.X, 0);
  }
  tk::Event clickYes = Click(tk::Rect{overYes.X, overYes.Y, overYes.X + 1, overYes.Y + 1});
  // Enter gives the answer that loses nothing, and the pointer on Yes in the next check must not
  // change that: a player pressing Enter has not chosen what the mouse happens to rest on.
  EXPECT_EQ(answer(true, {Key(tk::vk::Return)}), tk::ModalResult::No);
  EXPECT_EQ(answer(true, {overYes, Key(tk::vk::Return)}), tk::ModalResult::No) << "a pointer resting on Yes";
  EXPECT_EQ(answer(true, {Key('Y')}), tk::ModalResult::Yes);
  EXPECT_EQ(answer(true, {clickYes}), tk::ModalResult::Yes);
  EXPECT_EQ(answer(false, {Key(tk::vk::Return)}), tk::ModalResult::Yes)
      << "other questions keep Enter as Yes";
  EXPECT_EQ(answer(false, {Key('N')}), tk::ModalResult::No);
}

// Opened by the keys or a pad, a box lights its default button at once; Enter answers it, Tab moves
// the light on, and the pointer leaving the buttons puts the box back as a mouse user sees it.
TEST(MessageBoxKeys, OpenedByKeysItShowsTheFocusOnItsDefaultButton) {
  // `afterTab` is the answer of Tab and then Enter. With No as the default, Tab wraps round to
  // Yes; with a single button it comes back to the same one.
  struct Case {
    tk::Buttons buttons;
    bool enterAnswersNo;
    tk::ModalResult byDefault, afterTab;
  } cases[] = {
      {tk::Buttons::YesNo, false, tk::ModalResult::Yes, tk::ModalResult::No},
      {tk::Buttons::YesNo, true, tk::ModalResult::No, tk::ModalResult::Yes},
      {tk::Buttons::Ok, false, tk::ModalResult::Ok, tk::ModalResult::Ok},
  };
  auto paint = [](tk::MessageBoxModal& box) {
    // Each call paints into a bitmap of its own, so pictures of different boxes or moments can be
    // kept and compared.
    auto frame = std::make_unique<tk::Bitmap>();
    frame->SetSize(1024, 768);
    box.Paint(frame->GetCanvas(), 1024, 768);
    return frame;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.byDefault));
    auto open = [&](bool keyFocus) {
      return std::make_unique<tk::MessageBoxModal>("Exit program?", "Continue?", c.buttons, c.enterAnswersNo,
                                                   tk::BoxPicture{}, tk::BoxButton{}, keyFocus);
    };
    // The two boxes differ only in being opened by keys, so a difference between their pictures
    // can only be the focus light.
    auto plain = open(false), focused = open(true);
    const auto before = paint(*plain), lit = paint(*focused);
    // The pixels that differ are one button's, and a click there answers as the default does.
    tk::Rect changed{1024, 768, 0, 0};
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) {
        if (before->GetCanvas().Pixel(x, y) == lit->GetCanvas().Pixel(x, y)) continue;
        // Grows the rectangle around each differing pixel. It starts inside out, with left 1024
        // and right 0, so the first difference sets all four sides; if there is none, left stays
        // greater than right and the check below fails.
        changed = tk::Rect{std::min(changed.Left, x), std::min(changed.Top, y),
                           std::max(changed.Right, x + 1), std::max(changed.Bottom, y + 1)};
      }
    }
    ASSERT_LT(changed.Left, changed.Right) << "no focus to be seen";
    EXPECT_LE(changed.Width(), 130) << "only one button lights up";
    // A box without the focus light, so the answer comes from the place clicked and not from the
    // focus.
    auto probe = open(false);
    paint(*probe);
    probe->HandleEvent(
        Click(tk::Rect{changed.Left + changed.Width() / 2, changed.Top + changed.Height() / 2,
                       changed.Left + changed.Width() / 2 + 1, changed.Top + changed.Height() / 2 + 1}));
    EXPECT_EQ(probe->Result(), c.byDefault) << "the lit button is the default one";

    focused->HandleEvent(Key(tk::vk::Return));
    EXPECT_EQ(focused->Result(), c.byDefault);
    auto tabbed = open(true);
    // Lays out the buttons before the keys arrive, as when the box is on screen.
    paint(*tabbed);
    tabbed->HandleEvent(Key(tk::vk::Tab));
    tabbed->HandleEvent(Key(tk::vk::Return));
    EXPECT_EQ(tabbed->Result(), c.afterTab);
    // The pointer moving off the buttons takes the light away.
    auto pointed = open(true);
    paint(*pointed);
    tk::Event away;
    away.Type = tk::Event::Kind::MouseMove;
    // The corner of the screen, well away from the centred box.
    away.X = 5;
    away.Y = 5;
    pointed->HandleEvent(away);
    const auto after = paint(*pointed);
    // Comparing the area of the lit button is enough: with the light gone it must look like the
    // box opened by mouse, pixel for pixel.
    for (int y = changed.Top; y < changed.Bottom; ++y) {
      for (int x = changed.Left; x < changed.Right; ++x) {
        ASSERT_EQ(after->GetCanvas().Pixel(x, y), before->GetCanvas().Pixel(x, y)) << x << "," << y;
      }
    }
  }
}
