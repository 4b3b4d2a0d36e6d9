// The file-type lists of the dialogs and the names Save As proposes and
// hands out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/plugin/file_filter.h"

namespace {

// The pairs of a double-zero list.
std::vector<std::string> Items(const char* list) {
  // The walk stops at an empty string, so it relies on the second zero that ends the list; without
  // it the loop would run on past the text.
  std::vector<std::string> items;
  for (const char* p = list; *p; p += std::strlen(p) + 1) items.push_back(p);
  return items;
}

TEST(FileFilter, OpenListHasEveryExtensionThenAllImageFiles) {
  FileFilterList list;
  list.AddFormat("JPEG", "jpg;jpeg");
  // The trailing semicolon must not produce an empty fourth extension: three pairs are expected
  // from the two formats, and Count() is 3.
  list.AddFormat("BMP", "bmp;");
  list.AddAllFiles("すべての画像ファイル");
  EXPECT_EQ(Items(list.Text()), (std::vector<std::string>{"JPEG[*.jpg]", "*.jpg", "JPEG[*.jpeg]", "*.jpeg",
                                                           "BMP[*.bmp]", "*.bmp", "すべての画像ファイル",
                                                           "*.jpg;*.jpeg;*.bmp;"}));
  // The entry for all image files is not counted, although PatternAt below still finds it at index
  // 4.
  EXPECT_EQ(list.Count(), 3);
  struct Case {
    int index;
    bool found;
    const char* pattern;
  } cases[] = {{1, true, "*.jpg"}, {2, true, "*.jpeg"}, {3, true, "*.bmp"}, {4, true, "*.*"}, {5, false, ""},
               {0, false, ""}};
  // Indexes start at 1, so 0 is refused like 5. At 4 the pattern is "*.*", not the joined
  // "*.jpg;*.jpeg;*.bmp;" that the list text carries for the same entry.
  for (const Case& c : cases) {
    std::string pattern;
    EXPECT_EQ(list.PatternAt(c.index, &pattern), c.found) << c.index;
    if (c.found) EXPECT_EQ(pattern, c.pattern) << c.index;
  }
  // The last entry stands for several extensions, so there is no single one to hand out.
  EXPECT_EQ(list.ExtensionAt(4), nullptr);
  EXPECT_STREQ(list.ExtensionAt(2), "jpeg");
}

TEST(FileFilter, AnEmptyListIsStillDoublyTerminated) {
  FileFilterList list;
  EXPECT_EQ(list.Text()[0], 0);
  EXPECT_EQ(list.Text()[1], 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST(FileFilter, SaveAsProposesTheNameWithoutItsExtension) {
  struct Case {
    const char* path;
    const char* proposed;
  } cases[] = {
      {"C:\\photos\\img_0001.jpg", "C:\\photos\\img_0001"},
      {"C:\\my.photos\\img", "C:\\my.photos\\img"},  // the folder's dot stays
      {"C:\\my.photos\\img.zka", "C:\\my.photos\\img"},
  };
  for (const Case& c : cases) {
    char out[260];
    FileDlgProposedName(c.path, out);
    EXPECT_STREQ(out, c.proposed) << c.path;
  }
}

TEST(FileFilter, TheChosenTypesExtensionReplacesOnlyAnExtensionTheListOffers) {
  FileFilterList save;
  save.AddFormat("JPEG", "jpg;jpeg");
  save.AddFormat("PNG", "png");
  struct Case {
    const char* typed;
    const char* ext;
    const char* result;
  } cases[] = {
      {"C:\\p\\photo.png", "jpg", "C:\\p\\photo.jpg"},
      {"C:\\p\\photo", "jpg", "C:\\p\\photo.jpg"},
      {"C:\\p\\photo.JPG", "jpg", "C:\\p\\photo.jpg"},
      {"C:\\p\\2024.05.01", "png", "C:\\p\\2024.05.01.png"},
      {"C:\\p.jpg\\photo", "png", "C:\\p.jpg\\photo.png"},
  };
  // An ending is replaced only if the list offers it, in either case: ".JPG" goes, while ".01" of
  // the date stays and ".png" is added after it. The dot in the folder "p.jpg" is not taken for an
  // extension.
  for (const Case& c : cases) {
    char path[260];
    std::strcpy(path, c.typed);
    EXPECT_TRUE(FileDlgFinalName(path, c.ext, save)) << c.typed;
    EXPECT_STREQ(path, c.result) << c.typed;
  }
}

TEST(FileFilter, ANameTooLongForTheExtensionIsRefusedBeforeItIsAppended) {
  FileFilterList save;
  save.AddFormat("JPEG", "jpg");
  char path[260];
  std::string typed = "C:\\" + std::string(250, 'a') + ".jpg";  // 257 bytes, at the buffer's end
  std::strcpy(path, typed.c_str());
  EXPECT_FALSE(FileDlgFinalName(path, "jpeg", save));
  // The typed path was 257 characters, so this holds only if the refused call has shortened it
  // too; without ".jpg" it is 253.
  EXPECT_LE(std::strlen(path), 255u);
  std::strcpy(path, ("C:\\" + std::string(247, 'a')).c_str());  // 250 + ".jpg" = 254
  EXPECT_TRUE(FileDlgFinalName(path, "jpg", save));
  EXPECT_EQ(std::strlen(path), 254u);
}

}  // namespace
