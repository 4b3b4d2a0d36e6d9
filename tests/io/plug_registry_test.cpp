// The registry finds the DLLs of both plug-in folders once, sorted, and
// answers lookups by asking them: the first reader and the last writer
// that list an extension.
#include <gtest/gtest.h>

#include <string>

#include "io/plugin/plug_module.h"
#include "io/plugin/plug_registry.h"
#include "tests/io/host_fixture.h"

namespace {

// Turns a slot's full path into the bare plug-in name, so a test can compare against the name it
// gave AddStub. A null path, which is what an empty slot gives, becomes "(none)".
std::string NameOf(const char* path) {
  if (!path) return "(none)";
  const std::string p = path;
  // Without a separator, find_last_of gives npos, and cut + 1 wraps to 0, so the whole string
  // counts as the file name.
  const size_t cut = p.find_last_of("\\/");
  // The suffix is cut by length alone, unchecked, so the path must end in kPlugModuleSuffix.
  return p.substr(cut + 1, p.size() - cut - 1 - std::string(kPlugModuleSuffix).size());
}

// A failed lookup returns -1, for which PlugReaderPath gives null, so the tests see "(none)".
std::string Reader(const char* path) { return NameOf(PlugReaderPath(PlugFindReader(path))); }
std::string Writer(const char* path) { return NameOf(PlugWriterPath(PlugFindWriter(path))); }

TEST(PlugRegistry, TheFirstReaderAndTheLastWriterOfAnExtensionAnswer) {
  HostFolder host;
  host.AddStub("file_r", "bbb", StubKind::Reader, "extensions jpg\n");
  // Added after bbb but sorted before it: for jpg the first reader is aaa, while the last writer
  // is bbb.
  host.AddStub("file_r", "aaa", StubKind::Reader, "extensions jpg;jpeg\n");
  host.AddStub("file_r", "ccc", StubKind::Reader, "extensions gz;tif;tiff;\n");
  host.AddStub("file_w", "bbb", StubKind::Writer, "extensions jpg\n");
  host.AddStub("file_w", "aaa", StubKind::Writer, "extensions jpg;png\n");
  host.Load();
  // The paths cover an extension in capitals, only the last of two extensions counting (gz), no
  // extension at all, and a dot that belongs to a folder name.
  struct Case {
    const char* path;
    const char* reader;
    const char* writer;
  } cases[] = {
      {"C:\\p\\PICTURE.JPG", "aaa", "bbb"}, {"C:\\p\\x.jpeg", "aaa", "(none)"}, {"C:\\p\\x.png", "(none)", "aaa"},
      {"C:\\p\\archive.tar.gz", "ccc", "(none)"}, {"C:\\p\\README", "(none)", "(none)"},
      {"C:\\p\\scan.tiff", "ccc", "(none)"},     {"C:\\p.jpg\\file", "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reader(c.path), c.reader) << c.path;
    EXPECT_EQ(Writer(c.path), c.writer) << c.path;
  }
  EXPECT_TRUE(host.TakeMessages().empty());
}

TEST(PlugRegistry, SlotsAreSortedIgnoringCaseAndEndAtTheFirstEmptyOne) {
  HostFolder host;
  // Plain byte order would give B, C, a, because capitals come before small letters in ASCII.
  host.AddStub("file_r", "B", StubKind::Reader, "");
  host.AddStub("file_r", "a", StubKind::Reader, "");
  host.AddStub("file_r", "C", StubKind::Reader, "");
  host.Load();
  EXPECT_EQ(NameOf(PlugReaderPath(0)), "a");
  EXPECT_EQ(NameOf(PlugReaderPath(1)), "B");
  EXPECT_EQ(NameOf(PlugReaderPath(2)), "C");
  EXPECT_EQ(PlugReaderPath(3), nullptr);
  // Indexes outside the table, on either side, must give null like an empty slot.
  EXPECT_EQ(PlugReaderPath(-1), nullptr);
  EXPECT_EQ(PlugReaderPath(kPlugSlots), nullptr);
  EXPECT_EQ(PlugWriterPath(0), nullptr);
}

TEST(PlugRegistry, DllsWithoutTheirInformationExportAreLeftOut) {
  HostFolder host;
  host.AddStub("file_r", "good", StubKind::Reader, "extensions png\n");
  host.AddStub("file_r", "mute", StubKind::ReaderWithoutInfo, "extensions png\n");
  host.AddStub("file_w", "good", StubKind::Writer, "extensions png\n");
  host.AddStub("file_w", "mute", StubKind::WriterWithoutInfo, "extensions png\n");
  // This one cannot be loaded at all, whereas mute loads but lacks the export.
  ASSERT_TRUE(WriteAll(host.Reader("broken"), "not a library"));
  host.Load();
  EXPECT_EQ(NameOf(PlugReaderPath(0)), "good");
  EXPECT_EQ(PlugReaderPath(1), nullptr);
  EXPECT_EQ(NameOf(PlugWriterPath(0)), "good");
  EXPECT_EQ(PlugWriterPath(1), nullptr);
  // One box for each reader that failed, naming its full path; none for
  // the writer.
  auto messages = host.TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) EXPECT_EQ(m.second, "DLL ERROR");
  // Either order of the two boxes passes.
  const bool named = (messages[0].first == host.Reader("mute") && messages[1].first == host.Reader("broken")) ||
                     (messages[1].first == host.Reader("mute") && messages[0].first == host.Reader("broken"));
  EXPECT_TRUE(named) << messages[0].first << " / " << messages[1].first;
}

TEST(PlugRegistry, APathThatDoesNotFitASlotIsSkippedNeverCut) {
  HostFolder host;
  // "short" sorts before the x's, so a truncated path would turn up in slot 1, which must be
  // empty.
  const std::string longName(200, 'x');
  host.AddStub("file_w", longName, StubKind::Writer, "extensions png\n");
  host.AddStub("file_w", "short", StubKind::Writer, "extensions png\n");
  host.Load();
  EXPECT_EQ(NameOf(PlugWriterPath(0)), "short");
  EXPECT_EQ(PlugWriterPath(1), nullptr);
}

TEST(PlugRegistry, AtMostAHundredDllsAreExamined) {
  HostFolder host;
  host.AddStub("file_w", "w000", StubKind::Writer, "");
  const std::string first = host.Writer("w000");
  // Together with w000 this makes 120 DLLs, w000 to w119, all sharing the one stub's contents.
  for (int i = 1; i < 120; ++i) {
    char name[8];
    std::snprintf(name, sizeof(name), "w%03d", i);
    ASSERT_TRUE(LinkOrCopyFile(first, host.Writer(name)));
  }
  host.Load();
  // Slots count from 0, so slot 99 holds the hundredth DLL.
  EXPECT_NE(PlugWriterPath(99), nullptr);
  EXPECT_EQ(PlugWriterPath(100), nullptr);
}

TEST(PlugRegistry, WithoutPlugInFoldersEveryLookupFails) {
  HostFolder host;
  host.Load();
  EXPECT_EQ(PlugFindReader("C:\\a.jpg"), -1);
  EXPECT_EQ(PlugFindWriter("C:\\a.jpg"), -1);
  PlugFree();
  PlugFree();  // a second release does nothing
  // A lookup after the release still answers -1.
  EXPECT_EQ(PlugFindReader("C:\\a.jpg"), -1);
}

}  // namespace
