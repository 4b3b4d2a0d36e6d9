// Every resource that the program's code names is present in the program
// file, with the sizes its users draw at, and the menus and accelerators
// agree with one another.
#include <gtest/gtest.h>
#include <windows.h>

#include "res/ids.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class Resources : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_module = LoadLibraryExA(LUMIVO_PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    if (s_module) FreeLibrary(s_module);
  }
  void SetUp() override { ASSERT_NE(s_module, nullptr) << LUMIVO_PROGRAM_PATH; }

  static bool Has(const char* name, LPCSTR type) { return FindResourceA(s_module, name, type) != nullptr; }
  // Width, height and depth of a bitmap resource; false when it is missing.
  static bool BitmapSize(const std::string& name, int* width, int* height, int* bits) {
    HRSRC found = FindResourceA(s_module, name.c_str(), MAKEINTRESOURCEA(2));
    if (!found || SizeofResource(s_module, found) < sizeof(BITMAPINFOHEADER)) return false;
    auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(s_module, found)));
    *width = header->biWidth;
    *height = header->biHeight;
    *bits = header->biBitCount;
    return true;
  }
  static std::set<int> MenuIds(HMENU menu) {
    std::set<int> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      if (HMENU sub = GetSubMenu(menu, i)) {
        std::set<int> inner = MenuIds(sub);
        ids.insert(inner.begin(), inner.end());
      } else if (GetMenuItemID(menu, i) != 0) {
        ids.insert(static_cast<int>(GetMenuItemID(menu, i)));
      }
    }
    return ids;
  }

  static HMODULE s_module;
};
HMODULE Resources::s_module = nullptr;

// Every string and dialog template that res/ids.h names, the names that
// the code uses for them.
struct NamedString {
  const char* name;
  int id;
};
const NamedString kNamedStrings[] = {
#define LUMIVO_ID(name) {#name, name},
#include "named_strings.inc"
#undef LUMIVO_ID
};
struct NamedTemplate {
  const char* name;
  const char* resource;
};
const NamedTemplate kNamedTemplates[] = {
#define LUMIVO_ID(name) {#name, name},
#include "named_templates.inc"
#undef LUMIVO_ID
};

// The dialogs the program does not build yet: their commands say so in the
// status bar. Each leaves this list when its template arrives.
const std::set<std::string> kTemplatesNotYet = {"IDD_TABLET", "IDD_TRIM_PANEL"};

TEST_F(Resources, EveryDialogTemplateTheCodeNamesExists) {
  for (const NamedTemplate& t : kNamedTemplates) {
    const bool notYet = kTemplatesNotYet.count(t.name) != 0;
    EXPECT_EQ(Has(t.resource, MAKEINTRESOURCEA(5)), !notYet)
        << t.name << " \"" << t.resource << "\"" << (notYet ? ": here now, so off the list of those not yet" : "");
  }
}

TEST_F(Resources, EveryStringTheCodeNamesExists) {
  for (const NamedString& s : kNamedStrings) {
    wchar_t text[256];
    EXPECT_GT(LoadStringW(s_module, static_cast<UINT>(s.id), text, 256), 0) << s.name << " " << s.id;
  }
  struct Exact {
    int id;
    const wchar_t* text;
  } exact[] = {{1308, L"複数起動することはできません。"},
               {26210, L"Japanese"},
               {26839, L"領域-[ベジエ曲線]"},
               {1202, L"%sイメージ-[%s]"}};
  for (const Exact& e : exact) {
    wchar_t text[256] = L"";
    LoadStringW(s_module, static_cast<UINT>(e.id), text, 256);
    EXPECT_EQ(std::wstring(text), e.text) << e.id;
  }
}

TEST_F(Resources, IconsAndCursorsExist) {
  struct Case {
    const char* name;
    LPCSTR type;
  } cases[] = {
      {"azelico", MAKEINTRESOURCEA(14)}, {"canvasico", MAKEINTRESOURCEA(14)}, {"def", MAKEINTRESOURCEA(12)},
      {"hand", MAKEINTRESOURCEA(12)},    {"move", MAKEINTRESOURCEA(12)},      {"posmove", MAKEINTRESOURCEA(12)},
      {"posmove2", MAKEINTRESOURCEA(12)}, {"paldrag2", MAKEINTRESOURCEA(12)}, {"spoit", MAKEINTRESOURCEA(12)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(c.name, c.type)) << c.name;
}

TEST_F(Resources, ButtonBitmapsHaveEveryStateAtTheirSize) {
  struct Set {
    const char* prefix;
    std::vector<const char*> names;
    int width, height;
    bool menuPicture;
  } sets[] = {
      {"tb_", {"new", "open", "twain", "save", "catalog", "print", "undo", "redo", "copy", "paste", "ppaste", "zmp", "zmm"},
       28, 28, true},
      {"tb4_", {"add", "del"}, 28, 28, true},
      {"tb2_", {"select", "hand", "cl", "effect", "mix", "ooi", "yaki", "ondo", "camera", "trim", "rtt", "lens",
                "trans", "auto", "brc", "sharp", "crct", "pen", "rbw", "low", "drag", "eraser", "spoit", "text", "box",
                "circle", "cgr", "wire", "bezie"},
       26, 22, false},
  };
  for (const Set& set : sets) {
    for (const char* name : set.names) {
      for (const char* suffix : {"", "_", "__", "___", "____"}) {
        bool menu = std::string(suffix) == "____";
        if (menu && !set.menuPicture) continue;
        std::string full = std::string(set.prefix) + name + suffix;
        int w = 0, h = 0, bits = 0;
        ASSERT_TRUE(BitmapSize(full, &w, &h, &bits)) << full;
        EXPECT_EQ(w, menu ? 16 : set.width) << full;
        EXPECT_EQ(h, menu ? 15 : set.height) << full;
      }
    }
  }
}

TEST_F(Resources, PicturesAndBackgroundsHaveTheirSizes) {
  struct Case {
    const char* name;
    int width, height, bits;  // 0: any
  } cases[] = {
      {"title", 600, 400, 24}, {"title_e", 600, 400, 24}, {"percent", 300, 12, 24}, {"flt_pen", 81, 28, 0},
      {"flt_pen__", 81, 28, 0}, {"tbb", 0, 0, 0}, {"tbb2", 0, 0, 0}, {"tbb3", 0, 0, 0}, {"dlgbg", 0, 0, 0},
      {"tb_tab1", 96, 24, 0},   {"tb_tab2", 96, 24, 0},   {"pal_tab1", 95, 19, 0}, {"pal_tab2", 95, 19, 0},
      {"p_c", 16, 16, 0},       {"p_b", 16, 16, 0},       {"check", 16, 16, 0},    {"check_", 16, 16, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0, bits = 0;
    ASSERT_TRUE(BitmapSize(c.name, &w, &h, &bits)) << c.name;
    EXPECT_TRUE(!c.width || w == c.width) << c.name << " width " << w;
    EXPECT_TRUE(!c.height || h == c.height) << c.name << " height " << h;
    EXPECT_TRUE(!c.bits || bits == c.bits) << c.name << " bits " << bits;
  }
}

INT_PTR CALLBACK NothingProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The part that the file dialogs show below their own controls, and the
// texts of its lines and of the file types.
TEST_F(Resources, TheFileDialogsPartAndTextsAreThere) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND part = CreateDialogParamA(s_module, IDD_FILE_DLG_EXTRA, parent, NothingProc, 0);
  ASSERT_NE(part, nullptr);
  for (int id : {IDC_FILE_PREVIEW_ON, IDC_FILE_LIST, IDC_FILE_INFO, IDC_FILE_PREVIEW, IDC_FILE_LAYERS}) {
    EXPECT_NE(GetDlgItem(part, id), nullptr) << id;
  }
  EXPECT_EQ(GetWindowLongA(GetDlgItem(part, IDC_FILE_PREVIEW), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
  EXPECT_TRUE(GetWindowLongA(part, GWL_STYLE) & WS_CHILD);
  DestroyWindow(part);
  DestroyWindow(parent);
  struct Case {
    int id;
    const wchar_t* text;
  } cases[] = {
      {IDS_SAVE_FAILED, L"保存に失敗しました。"}, {IDS_CANNOT_OPEN, L"ファイルを開けません。"},
      {IDS_DEPTH_2, L"2値"}, {IDS_DEPTH_16, L"16色"}, {IDS_DEPTH_256, L"256色"},
      {IDS_DEPTH_FULL, L"1677万色"}, {IDS_DEPTH_UNKNOWN, L"不明"},
      {IDS_FILE_INFO, L"%d x %dﾋﾟｸｾﾙ %s"}, {IDS_FILE_LAYERS, L"レイヤー枚数 %d"},
      {IDS_FILE_NONE, L"ファイルは選択されていません。"}, {IDS_FILTER_TONE, L"色調補正[*.CRC]/*.CRC/"},
      {IDS_FILTER_ALL_IMAGES, L"すべての画像ファイル"},
  };
  for (const Case& c : cases) {
    wchar_t text[256] = L"";
    ASSERT_GT(LoadStringW(s_module, c.id, text, 256), 0) << c.id;
    EXPECT_EQ(std::wstring(text), c.text) << c.id;
  }
}

TEST_F(Resources, FileAndWindowMenusSitWhereTheFrameTakesThem) {
  HMENU init = LoadMenuA(s_module, "mqMenuInit");
  HMENU child = LoadMenuA(s_module, "mqMenuChild");
  ASSERT_NE(init, nullptr);
  ASSERT_NE(child, nullptr);
  struct Case {
    HMENU menu;
    int position;
    int holds;  // a command of that submenu
  } cases[] = {{init, 0, 10002}, {init, 0, 10001}, {child, 0, 10004}, {child, 0, 10001}, {child, 5, 12001}, {child, 5, 12002}};
  for (const Case& c : cases) {
    HMENU sub = GetSubMenu(c.menu, c.position);
    ASSERT_NE(sub, nullptr) << c.position;
    EXPECT_NE(GetMenuState(sub, c.holds, MF_BYCOMMAND), 0xFFFFFFFFu) << c.holds;
  }
  // Without a canvas the tool bar greys the buttons whose commands the frame
  // menu lacks: new, open, camera input and the file list work, the rest not.
  std::set<int> initIds = MenuIds(init);
  for (int id : {10002, 10003, 10019, 10016}) EXPECT_EQ(initIds.count(id), 1u) << id;
  for (int id : {10004, 10005, 14010, 14012, 14000, 14001, 14013, 11014, 11015}) EXPECT_EQ(initIds.count(id), 0u) << id;
  // Commands that nothing issues have no menu item.
  std::set<int> childIds = MenuIds(child);
  for (int id : {10009, 10010, 10013, 11000, 11021, 14002, 14004, 14007, 14011, 20502, 20503, 20504, 20506, 20508,
                 21014, 21015, 21016, 21018, 21032, 21038, 21039, 21040, 21042, 21046, 21048, 23000, 25000, 25001, 25002})
    EXPECT_EQ(childIds.count(id), 0u) << id;
  DestroyMenu(init);
  DestroyMenu(child);
}

struct PopupItem {
  int id;  // kSeparator for a separator
  const wchar_t* text;
};
constexpr int kSeparator = -1;

// The items of a popup by position, as the code that opens it sees them.
std::vector<std::pair<int, std::wstring>> ItemsOf(HMENU menu) {
  std::vector<std::pair<int, std::wstring>> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    wchar_t text[128] = L"";
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    items.emplace_back((info.fType & MFT_SEPARATOR) ? kSeparator : static_cast<int>(info.wID), text);
  }
  return items;
}

TEST_F(Resources, PopupMenusHoldTheirItemsInTheirFirstSubmenu) {
  // Loaded at start-up, opened by nothing: a lone separator.
  const std::vector<PopupItem> kNoCommand = {{kSeparator, L""}};
  struct Case {
    const char* name;
    std::vector<PopupItem> items;
  } cases[] = {
      {"zkAreaMenu",
       {{14000, L"コピー(&C)\tCtrl+C"},
        {14001, L"貼り付け(&P)\tCtrl+V"},
        {kSeparator, L""},
        {20501, L"すべて選択(&A)"},
        {20500, L"選択の解除(&D)"},
        {kSeparator, L""},
        {21045, L"トリミング(&T)"}}},
      {"zkPasteMenu", {{3, L"貼り付け"}, {21, L"元のサイズ"}, {88, L"キャンセル"}}},
      {"zkObjectSubMenu",
       {{1, L"レイヤーオプション..."},
        {4, L"最前面へ"},
        {6, L"一つ前へ"},
        {5, L"最背面へ"},
        {7, L"一つ後ろへ"},
        {2, L"削除..."}}},
      {"zkDraftPoly", {{1, L"ポイント追加"}, {2, L"ポイント削除"}}},
      {"zkBeziePegSub", {{2, L"ポイント削除"}}},
      {"zkBezieLineSub", {{1, L"ポイント追加"}}},
      // The chosen id is the colour model itself, RGB being 0.
      {"zkChannelModeMenu", {{0, L"RGB"}, {1, L"CMY"}, {2, L"HSV"}, {3, L"HLS"}}},
      {"zkTapSubMenu", kNoCommand},
      {"zkPalPage", kNoCommand},
      {"zkPenPage", kNoCommand},
      {"vuNewZel", kNoCommand},
      {"zkPlaneMenu", kNoCommand},
      {"zkDispMenu", kNoCommand},
      {"zkDispMenu2", kNoCommand},
      {"zkFileColorMenu", kNoCommand},
      {"zkSextChannel", kNoCommand},
      {"zkSextExt", kNoCommand},
      {"zkLoopeZoom", kNoCommand},
      {"zkLoopeSize", kNoCommand},
      {"zkLayPartsMenuAlp", kNoCommand},
  };
  for (const Case& c : cases) {
    HMENU menu = LoadMenuA(s_module, c.name);
    ASSERT_NE(menu, nullptr) << c.name;
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr) << c.name;
    std::vector<std::pair<int, std::wstring>> items = ItemsOf(popup);
    ASSERT_EQ(items.size(), c.items.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].first, c.items[i].id) << c.name << " item " << i;
      EXPECT_EQ(items[i].second, c.items[i].text) << c.name << " item " << i;
    }
    DestroyMenu(menu);
  }
}

// The start-up keeps a 0 handle for these and their users then show nothing.
TEST_F(Resources, PopupMenusThatNothingOffersAreAbsent) {
  for (const char* name : {"zkPalMenu", "zkLayPartsMenu", "zkLayPartsMenu2"}) {
    EXPECT_FALSE(Has(name, MAKEINTRESOURCEA(4))) << name;
  }
}

TEST_F(Resources, AcceleratorsAreTheFramesTableAndEachReachesACommand) {
  HACCEL table = LoadAcceleratorsA(s_module, "vuAccel");
  ASSERT_NE(table, nullptr);
  ACCEL entries[64];
  int count = CopyAcceleratorTableA(table, entries, 64);
  struct Key {
    BYTE flags;
    WORD key;
    WORD command;
  } expected[] = {
      {FVIRTKEY, VK_F1, 13000}, {FVIRTKEY, VK_F2, 11018}, {FVIRTKEY, VK_F3, 11020}, {FVIRTKEY, VK_F4, 11022},
      {FVIRTKEY, VK_F5, 11023}, {FVIRTKEY, VK_F12, 12004}, {FVIRTKEY | FSHIFT, VK_F4, 12000},
      {FVIRTKEY | FSHIFT, VK_F5, 12001}, {0, 1, 20501}, {0, 3, 14000}, {0, 4, 11015}, {0, 6, 11035},
      {0, 10, 21020}, {0, 11, 22001}, {0, 12, 21001}, {0, 14, 10002}, {0, 15, 10003}, {0, 16, 10005},
      {0, 18, 22000}, {0, 19, 10004}, {0, 20, 11014}, {0, 21, 21012}, {0, 22, 14001}, {0, 23, 11017},
      {0, 24, 14005}, {0, 25, 14012}, {0, 26, 14010},
  };
  ASSERT_EQ(count, static_cast<int>(sizeof expected / sizeof expected[0]));
  HMENU child = LoadMenuA(s_module, "mqMenuChild");
  std::set<int> menuIds = MenuIds(child);
  DestroyMenu(child);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(entries[i].fVirt & (FVIRTKEY | FSHIFT | FCONTROL | FALT), expected[i].flags) << i;
    EXPECT_EQ(entries[i].key, expected[i].key) << i;
    EXPECT_EQ(entries[i].cmd, expected[i].command) << i;
    // Ctrl+J (21020) keeps the channel locks and has no menu item.
    if (entries[i].cmd != 21020) {
      EXPECT_EQ(menuIds.count(entries[i].cmd), 1u) << entries[i].cmd;
    }
  }
  DestroyAcceleratorTable(table);
}

}  // namespace
