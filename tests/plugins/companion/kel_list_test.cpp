// The file list's listing, paths, command line and saved folder. Names are
// code-page-932 bytes: "\x95\x5C" is a character whose trail byte is a
// backslash, "\x8E\xCA\x90\x5E" is a two-character word.
#include "plugins/companion/kel_exp/kel_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The second byte, 0x5C, equals the ASCII backslash, so code that scans byte by byte would see a
// separator in the middle of this character. Names ending in it are the hard case for joining,
// splitting and quoting below.
const std::string kHyo = "\x95\x5C";            // trail byte 0x5C
const std::string kSo = "\x83\x5C";             // trail byte 0x5C
const std::string kShashin = "\x8E\xCA\x90\x5E";

// Only the text after the last dot counts, so "archive.png.gz" is no picture, and something must
// stand before that dot, which rules out ".png". Nothing is trimmed: the blank in "x.bmp " makes
// the extension unknown.
TEST(KelList, PicturesAreKnownByTheirExtensionInAnyCase) {
  const struct {
    std::string name;
    int picture;
  } cases[] = {{"a.JPG", 1},         {"b.jpeg", 1},          {"c.Tiff", 1},       {"d.zka", 1},
               {"e.jpe", 1},         {"f.png", 1},           {"g.bmp", 1},        {kShashin + " 1.bmp", 1},
               {"note.txt", 0},      {"archive.png.gz", 0},  {"noextension", 0},  {".png", 0},
               {"x.bmp ", 0},        {"bmp", 0},             {kHyo + ".tif", 1},  {"a.", 0}};
  for (const auto& c : cases) EXPECT_EQ(KelIsPicture(c.name), c.picture) << c.name;
}

// The input is shuffled and holds ".", an empty name and a text file, which must all vanish, while
// ".." stays and leads the folders. The two-character word sorts last because its lead byte 0x8E
// is above the ASCII letters; compared as signed chars it would come first.
TEST(KelList, FoldersComeFirstThenPicturesEachInNameOrder) {
  const std::vector<KelEntry> entries = {{"sub", 1},      {"b.PNG", 0},  {".", 1},
                                         {"..", 1},       {"note.txt", 0}, {kShashin + " 1.jpg", 0},
                                         {"Alpha", 1},    {"A.bmp", 0},  {"c.tif", 0}, {"", 0}};
  const std::vector<KelItem> items = KelListItems("C:\\pics", entries);
  std::vector<std::string> texts;
  for (const KelItem& item : items) texts.push_back(KelItemText(item));
  const std::vector<std::string> expected = {"[..]",  "[Alpha]", "[sub]",
                                             "A.bmp", "b.PNG",   "c.tif", kShashin + " 1.jpg"};
  EXPECT_EQ(texts, expected);

  // A drive's root has nothing above it.
  const std::vector<KelItem> root = KelListItems("C:\\", {{"x.bmp", 0}});
  // ASSERT stops the test here, since indexing an empty list below would be undefined.
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].name, "x.bmp");
  EXPECT_EQ(root[0].folder, 0);
}

// A join adds a backslash only if the folder does not already end in a real one, so a folder
// ending in kHyo still gets one.
TEST(KelList, PathsSplitAndJoinOnlyAtRealBackslashes) {
  const struct {
    std::string folder, name, joined;
  } joins[] = {{"C:\\pics", "a.bmp", "C:\\pics\\a.bmp"},
               {"C:\\pics\\", "a.bmp", "C:\\pics\\a.bmp"},
               {"C:\\", "a.bmp", "C:\\a.bmp"},
               {"C:\\" + kHyo, "a.bmp", "C:\\" + kHyo + "\\a.bmp"},
               {"", "a.bmp", "a.bmp"}};
  for (const auto& c : joins) EXPECT_EQ(KelJoin(c.folder, c.name), c.joined) << c.folder;

  // A trailing backslash does not count as a level: "C:\pics\" gives "C:\", just as "C:\pics"
  // does. A drive keeps its backslash as a parent, and a drive root or a bare server share has no
  // parent.
  const struct {
    std::string path, parent;
  } parents[] = {{"C:\\pics\\a.bmp", "C:\\pics"},
                 {"C:\\pics\\", "C:\\"},
                 {"C:\\pics", "C:\\"},
                 {"C:\\", ""},
                 {"C:", ""},
                 {"C:\\" + kHyo, "C:\\"},
                 {"C:\\a\\" + kSo, "C:\\a"},
                 {"C:\\a\\" + kSo + "\\b.bmp", "C:\\a\\" + kSo},
                 {"\\\\server\\share\\x", "\\\\server\\share"},
                 {"\\\\server\\share", ""},
                 {"\\\\server\\share\\", ""},
                 {"name.bmp", ""},
                 {"", ""}};
  for (const auto& c : parents) EXPECT_EQ(KelParent(c.path), c.parent) << c.path;
}

// The result lies two levels above the given path: "C:\exp\kel_exp.exe" leads to "C:\exp", then
// "C:\", then "C:\lumivo.exe" without a doubled backslash. With no second level to climb, the
// answer is empty.
TEST(KelList, TheProgramIsBesideTheParentOfTheListsFolder) {
  const struct {
    std::string self, program;
  } cases[] = {{"C:\\Lumivo\\exp\\kel_exp.exe", "C:\\Lumivo\\lumivo.exe"},
               {"C:\\Program Files\\" + kHyo + "\\exp\\kel_exp.exe", "C:\\Program Files\\" + kHyo + "\\lumivo.exe"},
               {"C:\\exp\\kel_exp.exe", "C:\\lumivo.exe"},
               {"C:\\kel_exp.exe", ""},
               {"kel_exp.exe", ""}};
  for (const auto& c : cases) EXPECT_EQ(KelProgramPath(c.self), c.program) << c.self;
}

TEST(KelList, ArgumentsAreQuotedWhenTheyHoldBlanks) {
  // In the third row "\t" is a real tab, so the name holds a blank without any space. Empty text,
  // quotes and line breaks are refused rather than escaped.
  const struct {
    std::string text;
    int ok;
    std::string quoted;
  } cases[] = {{"C:\\pics\\a.bmp", 1, "C:\\pics\\a.bmp"},
               {"C:\\My Pictures\\a b.bmp", 1, "\"C:\\My Pictures\\a b.bmp\""},
               {"C:\\tab\there.bmp", 1, "\"C:\\tab\there.bmp\""},
               // Shell characters mean nothing without a shell: passed as they are.
               {"C:\\a&b|c>d.bmp", 1, "C:\\a&b|c>d.bmp"},
               // A backslash before the closing quote would escape it.
               {"C:\\with space\\", 1, "\"C:\\with space\\\\\""},
               // A trail byte 0x5C before it is no backslash.
               {"C:\\with space\\" + kHyo, 1, "\"C:\\with space\\" + kHyo + "\""},
               {"C:\\" + kShashin + " 1.bmp", 1, "\"C:\\" + kShashin + " 1.bmp\""},
               {"", 0, ""},
               {"C:\\a\"b.bmp", 0, ""},
               {"C:\\a.bmp\" \"C:\\b.bmp", 0, ""},
               {"C:\\a\r\nb.bmp", 0, ""}};
  for (const auto& c : cases) {
    // The marker shows that a refused argument leaves the caller's string alone.
    std::string quoted = "untouched";
    EXPECT_EQ(KelQuoteArgument(c.text, &quoted), c.ok) << c.text;
    EXPECT_EQ(quoted, c.ok ? c.quoted : "untouched") << c.text;
  }
}

TEST(KelList, TheStartCommandNamesTheProgramAndThePicture) {
  std::string line;
  ASSERT_EQ(KelStartCommandLine("C:\\Lumivo\\lumivo.exe", "C:\\My Pictures\\" + kShashin + " 1.bmp", &line), 1);
  EXPECT_EQ(line, "C:\\Lumivo\\lumivo.exe \"C:\\My Pictures\\" + kShashin + " 1.bmp\"");
  // The same string is passed again, so the second command must replace the first, not follow it.
  ASSERT_EQ(KelStartCommandLine("C:\\Program Files\\Lumivo\\lumivo.exe", "C:\\a.bmp", &line), 1);
  EXPECT_EQ(line, "\"C:\\Program Files\\Lumivo\\lumivo.exe\" C:\\a.bmp");

  line = "untouched";
  EXPECT_EQ(KelStartCommandLine("C:\\lumivo.exe", "C:\\a\".bmp", &line), 0);
  EXPECT_EQ(KelStartCommandLine("", "C:\\a.bmp", &line), 0);
  // This path alone is 3 + 32767 = 32770 bytes, beyond the 32767 characters Windows allows a
  // command line.
  EXPECT_EQ(KelStartCommandLine("C:\\lumivo.exe", "C:\\" + std::string(32767, 'a'), &line), 0);
  EXPECT_EQ(line, "untouched");
}

TEST(KelList, TheSavedFolderIsItsFirstLineWhenItIsSound) {
  // 3 + 256 = 259 bytes, the Windows MAX_PATH of 260 less its terminator. One byte more must give
  // an empty result, not a shortened folder.
  const std::string longest = "C:\\" + std::string(256, 'a');  // 259 bytes
  // Blanks around the folder are dropped, but a control character inside spoils it. An empty first
  // line is not skipped in favour of the second. The explicit length 8 keeps the bytes after the
  // NUL, which a plain literal would lose.
  const struct {
    std::string bytes, folder;
  } cases[] = {{"C:\\pics\r\nC:\\other\r\n", "C:\\pics"},
               {"  C:\\My Pictures \t\n", "C:\\My Pictures"},
               {"C:\\pics", "C:\\pics"},
               {"C:\\" + kHyo + "\r\n", "C:\\" + kHyo},
               {longest + "\r\n", longest},
               {longest + "a\r\n", ""},
               {"C:\\a\tb\r\n", ""},
               {std::string("C:\\a\0b\r\n", 8), ""},
               {"C:\\\x95", ""},  // cut inside a character
               {"\r\nC:\\pics\r\n", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(KelParseSavedFolder(c.bytes.data(), c.bytes.size()), c.folder) << c.bytes;
  EXPECT_EQ(KelParseSavedFolder(nullptr, 4), "");

  // Only the round trip is checked, so the written form may change as long as the parser reads the
  // same folder back.
  const std::string saved = KelSavedFolderText("C:\\" + kShashin);
  EXPECT_EQ(KelParseSavedFolder(saved.data(), saved.size()), "C:\\" + kShashin);
}

}  // namespace
