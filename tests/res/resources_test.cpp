// Every resource that the program's code names is present in the program
// file, with the sizes its users draw at, and the menus and accelerators
// agree with one another.
#include <gtest/gtest.h>
#include <windows.h>

#include "res/ids.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Maps the program file once for the suite and lets the tests look up its resources by name or
// number. The tests hold tables of expected names, sizes, ids and texts and compare them with what
// the Windows resource calls return, so a change to a resource and to its table must go together.
// Menus and dialogs are really created from their templates, which also shows that Windows accepts
// them; whoever creates one destroys it in the same test.
class Resources : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so the tests share one handle and must not free
  // it themselves.
  static void SetUpTestSuite() {
    // As a data file the program is mapped without running its code or loading the libraries it
    // imports; resource lookups still work on the handle.
    s_module = LoadLibraryExA(LUMIVO_PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    // Teardown also runs when the load failed, hence the check for null.
    if (s_module) FreeLibrary(s_module);
  }
  // A fatal failure in SetUp keeps the test body from running, so the bodies use s_module without
  // checking it. With a null handle FindResourceA would search the test program itself and report
  // on the wrong file.
  void SetUp() override { ASSERT_NE(s_module, nullptr) << LUMIVO_PROGRAM_PATH; }

  // Takes a type as Windows numbers them: 4 is a menu, 5 a dialog, 12 a cursor group and 14 an
  // icon group. It proves presence only and reads nothing of the content.
  static bool Has(const char* name, LPCSTR type) { return FindResourceA(s_module, name, type) != nullptr; }
  // Width, height and depth of a bitmap resource; false when it is missing.
  static bool BitmapSize(const std::string& name, int* width, int* height, int* bits) {
    // Type 2 is a bitmap. Such a resource is stored without the file header of a .bmp, so its data
    // begins directly with the BITMAPINFOHEADER.
    HRSRC found = FindResourceA(s_module, name.c_str(), MAKEINTRESOURCEA(2));
    // The size is checked before the header is read, so a truncated resource counts as missing. On
    // this path the three outputs keep what the caller put in them.
    if (!found || SizeofResource(s_module, found) < sizeof(BITMAPINFOHEADER)) return false;
    // The pointer leads into the mapped file and needs no release, but it is valid only while
    // s_module stays loaded. A bitmap stored top-down has a negative biHeight, which would fail
    // the callers' comparisons with positive heights.
    auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(s_module, found)));
    *width = header->biWidth;
    *height = header->biHeight;
    *bits = header->biBitCount;
    return true;
  }
  // Collects the command ids of a menu and, by recursion, of its submenus. Order and duplicates
  // are lost, so it answers only whether a command is offered somewhere. A null menu has an item
  // count of -1, the loop does not run and the set is empty.
  static std::set<int> MenuIds(HMENU menu) {
    std::set<int> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      // The submenu test has to come first: for an item that opens a submenu GetMenuItemID returns
      // 0xFFFFFFFF, which would otherwise enter the set as -1.
      if (HMENU sub = GetSubMenu(menu, i)) {
        std::set<int> inner = MenuIds(sub);
        ids.insert(inner.begin(), inner.end());
      } else if (GetMenuItemID(menu, i) != 0) {
        // Reached only for a nonzero id, which leaves out separators. A real command with id 0
        // would be left out as well; ItemsOf keeps those.
        ids.insert(static_cast<int>(GetMenuItemID(menu, i)));
      }
    }
    return ids;
  }

  // Static because googletest builds a new fixture object for each test, while the handle has to
  // outlive them.
  static HMODULE s_module;
};
HMODULE Resources::s_module = nullptr;

// Every string and dialog template that res/ids.h names, the names that
// the code uses for them.
struct NamedString {
  // The identifier as spelled in the code, used only in failure messages.
  const char* name;
  int id;
};
// The included list supplies the entries through LUMIVO_ID. The # operator takes its argument
// unexpanded while the second use expands, so LUMIVO_ID(IDS_SAVE_FAILED) would give the text
// "IDS_SAVE_FAILED" beside the number it is defined as.
const NamedString kNamedStrings[] = {
#define LUMIVO_ID(name) {#name, name},
#include "named_strings.inc"
#undef LUMIVO_ID
};
// Like NamedString, but the value is a resource name, since these templates are looked up by text
// and not by number.
struct NamedTemplate {
  const char* name;
  const char* resource;
};
// The same macro serves a second list; undefining it after each use keeps it from leaking into
// later code.
const NamedTemplate kNamedTemplates[] = {
#define LUMIVO_ID(name) {#name, name},
#include "named_templates.inc"
#undef LUMIVO_ID
};

// The dialogs the program does not build yet: their commands say so in the
// status bar. Each leaves this list when its template arrives.
const std::set<std::string> kTemplatesNotYet = {};

TEST_F(Resources, EveryDialogTemplateTheCodeNamesExists) {
  for (const NamedTemplate& t : kNamedTemplates) {
    const bool notYet = kTemplatesNotYet.count(t.name) != 0;
    // The comparison works both ways: a template off the waiting list must exist, and one on it
    // must be absent. A template that arrives while still listed therefore fails too, and the
    // message says to take it off.
    EXPECT_EQ(Has(t.resource, MAKEINTRESOURCEA(5)), !notYet)
        << t.name << " \"" << t.resource << "\"" << (notYet ? ": here now, so off the list of those not yet" : "");
  }
}

TEST_F(Resources, EveryStringTheCodeNamesExists) {
  for (const NamedString& s : kNamedStrings) {
    wchar_t text[256];
    // LoadStringW returns the number of characters copied and 0 for a missing string, so an empty
    // string fails like an absent one. The buffer is not read here and may stay uninitialised.
    EXPECT_GT(LoadStringW(s_module, static_cast<UINT>(s.id), text, 256), 0) << s.name << " " << s.id;
  }
  // For these few the wording counts, not just the presence. The last is a format string, and its
  // two %s are compared as stored.
  struct Exact {
    int id;
    const wchar_t* text;
  } exact[] = {{1308, L"複数起動することはできません。"},
               {26210, L"Japanese"},
               {26839, L"領域-[ベジエ曲線]"},
               {1202, L"%sイメージ-[%s]"}};
  for (const Exact& e : exact) {
    // Starting from an empty text makes a missing string show up as a plain mismatch in the
    // comparison.
    wchar_t text[256] = L"";
    LoadStringW(s_module, static_cast<UINT>(e.id), text, 256);
    EXPECT_EQ(std::wstring(text), e.text) << e.id;
  }
}

TEST_F(Resources, IconsAndCursorsExist) {
  struct Case {
    const char* name;
    // Icons and cursors are found by name through their group entry, which refers to the single
    // images; hence the group types 14 and 12.
    LPCSTR type;
  } cases[] = {
      {"azelico", MAKEINTRESOURCEA(14)}, {"canvasico", MAKEINTRESOURCEA(14)}, {"def", MAKEINTRESOURCEA(12)},
      {"hand", MAKEINTRESOURCEA(12)},    {"move", MAKEINTRESOURCEA(12)},      {"posmove", MAKEINTRESOURCEA(12)},
      {"posmove2", MAKEINTRESOURCEA(12)}, {"paldrag2", MAKEINTRESOURCEA(12)}, {"spoit", MAKEINTRESOURCEA(12)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(c.name, c.type)) << c.name;
}

TEST_F(Resources, ButtonBitmapsHaveEveryStateAtTheirSize) {
  // A bitmap name is prefix, name and suffix joined: "tb_", "new" and "__" give "tb_new__". The
  // first two sets need five bitmaps per name and the third four, so 13 x 5 + 2 x 5 + 29 x 4 = 191
  // bitmaps are looked up.
  struct Set {
    const char* prefix;
    std::vector<const char*> names;
    int width, height;
    // True when the set also has the variant with four underscores, a smaller 16 x 15 picture.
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
        // For a set without menu pictures the fourth suffix is skipped, so a bitmap of that name
        // would go unnoticed rather than fail.
        if (menu && !set.menuPicture) continue;
        std::string full = std::string(set.prefix) + name + suffix;
        int w = 0, h = 0, bits = 0;
        // Fatal because the sizes would stay 0 for a missing bitmap and the two comparisons below
        // would only add noise. The depth is read but not compared.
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
    // A 0 in the table makes the first half true and accepts what was found: "tbb" needs only to
    // exist, while "flt_pen" must be 81 x 28 at whatever depth.
    EXPECT_TRUE(!c.width || w == c.width) << c.name << " width " << w;
    EXPECT_TRUE(!c.height || h == c.height) << c.name << " height " << h;
    EXPECT_TRUE(!c.bits || bits == c.bits) << c.name << " bits " << bits;
  }
}

// Returning 0 for each message, WM_INITDIALOG included, leaves the work to the default dialog
// handling, so captions and labels stay as the template set them.
INT_PTR CALLBACK NothingProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The part that the file dialogs show below their own controls, and the
// texts of its lines and of the file types.
TEST_F(Resources, TheFileDialogsPartAndTextsAreThere) {
  // A hidden window to hang the part on: a template with WS_CHILD cannot be created without a
  // parent. It lacks WS_VISIBLE, so nothing appears on the screen.
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND part = CreateDialogParamA(s_module, IDD_FILE_DLG_EXTRA, parent, NothingProc, 0);
  ASSERT_NE(part, nullptr);
  for (int id : {IDC_FILE_PREVIEW_ON, IDC_FILE_LIST, IDC_FILE_INFO, IDC_FILE_PREVIEW, IDC_FILE_LAYERS}) {
    EXPECT_NE(GetDlgItem(part, id), nullptr) << id;
  }
  // The low bits of a static control's style hold one type number, not separate flags, so they are
  // masked out and compared whole; a plain & with SS_OWNERDRAW would also match other types. If
  // the control is missing, the style reads as 0 and the check fails.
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
    // The comparison is by character code, so the half-width "ﾋﾟｸｾﾙ" does not equal its full-width
    // spelling, and placeholders such as %d count as text.
    EXPECT_EQ(std::wstring(text), c.text) << c.id;
  }
}

// The correction dialogs: captions of the outer dialogs, the buttons of
// every panel (no OK or Cancel), the tone curve's and the levels panel's own
// controls, and the texts the panels load.
TEST_F(Resources, TheCorrectionDialogsAndTheirTextsAreThere) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  struct Outer {
    const char* name;
    const wchar_t* caption;
  } outers[] = {{"wdv_curve", L"トーンカーブ"}, {"wdv_histg", L"ヒストグラム"}, {"wdv_brcont", L"色調補正"},
                {"wdv_sharp", L"フォーカス"}, {"wdv_ooi", L"覆い焼き"}, {"wdv_yaki", L"焼き込み"}};
  for (const Outer& o : outers) {
    // The names are plain ASCII, so copying them char by char into a wide string gives the same
    // name for the wide call.
    HWND dialog = CreateDialogParamW(s_module, std::wstring(o.name, o.name + strlen(o.name)).c_str(), parent,
                                     NothingProc, 0);
    ASSERT_NE(dialog, nullptr) << o.name;
    wchar_t caption[64] = L"";
    GetWindowTextW(dialog, caption, 64);
    EXPECT_EQ(std::wstring(caption), o.caption) << o.name;
    // GW_CHILD asks for the first child window; null means that the template has no controls at
    // all.
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), nullptr) << o.name << " holds no controls of its own";
    DestroyWindow(dialog);
  }
  struct Panel {
    const char* name;
    // Ids that this panel has beyond the four buttons checked for each panel; their presence is
    // tested, not their text.
    std::vector<int> own;
  } panels[] = {{"wdv_base2", {}},
                {"wdv_curvebase", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}},
                {"wdv_histbase", {104}}};
  for (const Panel& p : panels) {
    HWND panel = CreateDialogParamA(s_module, p.name, parent, NothingProc, 0);
    ASSERT_NE(panel, nullptr) << p.name;
    EXPECT_TRUE(GetWindowLongA(panel, GWL_STYLE) & WS_CHILD) << p.name;
    // Id 1 is the standard IDOK but carries the label for closing here, and 9999 is expected to
    // have no text.
    const struct {
      int id;
      const wchar_t* text;
    } buttons[] = {{19999, L"適用"}, {1, L"閉じる"}, {19998, L"戻す"}, {9999, L""}};
    for (const auto& b : buttons) {
      // The "?" cannot be mistaken for a label: if the call wrote nothing, the empty text expected
      // for 9999 would not match.
      wchar_t text[32] = L"?";
      ASSERT_NE(GetDlgItem(panel, b.id), nullptr) << p.name << " " << b.id;
      GetDlgItemTextW(panel, b.id, text, 32);
      EXPECT_EQ(std::wstring(text), b.text) << p.name << " " << b.id;
    }
    // Id 2 is the standard IDCANCEL.
    EXPECT_EQ(GetDlgItem(panel, 2), nullptr) << p.name << " has no Cancel";
    for (int id : p.own) EXPECT_NE(GetDlgItem(panel, id), nullptr) << p.name << " " << id;
    DestroyWindow(panel);
  }
  DestroyWindow(parent);
  struct Text {
    int id;
    const wchar_t* text;
  } texts[] = {
      {1011, L"明度"},       {1205, L"メモリーが不足しました。"}, {1700, L"ﾍﾞｼﾞｴ曲線"}, {1701, L"直線"},
      {1800, L"赤"},         {1801, L"緑"},         {1802, L"青"},         {1803, L"ｼｱﾝ"},
      {1804, L"ﾏｾﾞﾝﾀ"},      {1805, L"ｲｴﾛｰ"},       {1806, L"色相"},       {1807, L"彩度"},
      {1808, L"明度"},       {1809, L"RGB"},        {1900, L"曲線"},       {1901, L"チャンネル"},
      {1902, L"制御点"},     {27700, L"明るさ"},    {27701, L"軟調/硬調"}, {27702, L"鮮やかさ"},
      {1013, L"レベル"},     {27800, L"ﾌｫｰｶｽ"},     {27801, L"粒状感"},
  };
  // Two ids may share a text, as 1011 and 1808 do; both have to be present because they are loaded
  // by number.
  for (const Text& t : texts) {
    wchar_t text[256] = L"";
    ASSERT_GT(LoadStringW(s_module, t.id, text, 256), 0) << t.id;
    EXPECT_EQ(std::wstring(text), t.text) << t.id;
  }
}

// The rotation and trimming dialogs: the outer dialogs' captions, their
// panels' buttons and labels, and the choice texts of the rotation.
TEST_F(Resources, TheRotationAndTrimmingDialogsAndTheirTexts) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  struct Item {
    int id;
    const wchar_t* text;
  };
  struct Template {
    const char* name;
    // Also chooses the checks below: with a caption the template must be an outer dialog without
    // controls, without one it must be a child window.
    const wchar_t* caption;  // null for a panel
    std::vector<Item> items;
  } templates[] = {
      {"wdv_rotate", L"回転", {}},
      {"wdv_rttbase", nullptr, {{1, L"OK"}, {2, L"ｷｬﾝｾﾙ"}}},
      {"wdv_trim", L"トリミング", {}},
      {"wdv_trimbase",
       nullptr,
       {{100, L"始点"}, {101, L"終点"}, {130, L"x:"}, {131, L"y:"}, {140, L"x:"}, {141, L"y:"}, {110, L""},
        {111, L""}, {112, L""}, {113, L""}, {120, L""}, {121, L""}, {122, L""}, {123, L""}, {1, L"トリミング"},
        {2, L"閉じる"}}},
  };
  for (const Template& t : templates) {
    HWND dialog = CreateDialogParamA(s_module, t.name, parent, NothingProc, 0);
    ASSERT_NE(dialog, nullptr) << t.name;
    if (t.caption) {
      wchar_t caption[64] = L"";
      GetWindowTextW(dialog, caption, 64);
      EXPECT_EQ(std::wstring(caption), t.caption) << t.name;
      EXPECT_EQ(GetWindow(dialog, GW_CHILD), nullptr) << t.name << " holds no controls of its own";
    } else {
      EXPECT_TRUE(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) << t.name;
    }
    // Empty for the outer dialogs, so this only works on panels. In "wdv_trimbase" eight of the
    // sixteen controls, 110 to 113 and 120 to 123, are expected to start without text.
    for (const Item& i : t.items) {
      wchar_t text[32] = L"?";
      ASSERT_NE(GetDlgItem(dialog, i.id), nullptr) << t.name << " " << i.id;
      GetDlgItemTextW(dialog, i.id, text, 32);
      EXPECT_EQ(std::wstring(text), i.text) << t.name << " " << i.id;
    }
    DestroyWindow(dialog);
  }
  DestroyWindow(parent);
  const Item texts[] = {{27351, L"右90度"}, {27352, L"180度"}, {27353, L"左90度"}, {27354, L"自由角度"}};
  for (const Item& t : texts) {
    wchar_t text[64] = L"";
    ASSERT_GT(LoadStringW(s_module, t.id, text, 64), 0) << t.id;
    EXPECT_EQ(std::wstring(text), t.text) << t.id;
  }
}

TEST_F(Resources, ThePartsBoxHasOkAndCancelAndItsTexts) {
  // Created without a parent, unlike the panels above, so the template must not be a child window
  // or the creation fails.
  HWND part = CreateDialogParamA(s_module, IDD_PARTS_BOX, nullptr, NothingProc, 0);
  ASSERT_NE(part, nullptr);
  EXPECT_NE(GetDlgItem(part, IDOK), nullptr);
  EXPECT_NE(GetDlgItem(part, IDCANCEL), nullptr);
  // WS_THICKFRAME, the border that lets the user resize a window, is a single bit, so testing it
  // with & is enough.
  EXPECT_TRUE(GetWindowLongA(part, GWL_STYLE) & WS_THICKFRAME);
  wchar_t caption[64] = L"";
  GetWindowTextW(part, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"素材フォルダ");
  DestroyWindow(part);
  struct Case {
    int id;
    const wchar_t* text;
  } cases[] = {{IDS_PARTS_FILE_SELECT, L"ファイル選択"}, {IDS_PARTS_CRITICAL, L"critical error"},
               {IDS_MATERIAL_FOLDER, L"素材フォルダ"}, {IDS_CAMERA_INPUT, L"デジタルカメラから入力"}};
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
    // Counted from 0 over the top level of the menu, so 5 is the sixth entry. Inserting an entry
    // before it shifts the position and breaks this test.
    int position;
    int holds;  // a command of that submenu
  } cases[] = {{init, 0, 10002}, {init, 0, 10001}, {child, 0, 10004}, {child, 0, 10001}, {child, 5, 12001}, {child, 5, 12002}};
  for (const Case& c : cases) {
    HMENU sub = GetSubMenu(c.menu, c.position);
    ASSERT_NE(sub, nullptr) << c.position;
    // GetMenuState returns 0xFFFFFFFF for an unknown command. 0 is a valid answer, an enabled and
    // unchecked item, so the result cannot be tested as true or false.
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
  // Menus loaded but not attached to a window are not freed with one and have to be destroyed
  // here.
  DestroyMenu(init);
  DestroyMenu(child);
}

struct PopupItem {
  int id;  // kSeparator for a separator
  const wchar_t* text;
};
// Negative so that it cannot collide with a command id of 0, which "zkChannelModeMenu" really
// uses.
constexpr int kSeparator = -1;

// The items of a popup by position, as the code that opens it sees them.
std::vector<std::pair<int, std::wstring>> ItemsOf(HMENU menu) {
  // Unlike MenuIds this keeps order, duplicates, separators and ids of 0, but does not descend
  // into submenus.
  std::vector<std::pair<int, std::wstring>> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // cbSize must be set before the call, as Windows uses it to tell which layout of the structure
    // it was given. TRUE below makes i a position and not a command id.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    wchar_t text[128] = L"";
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    // A separator's own id is replaced by kSeparator, so the tables need not know what number the
    // resource stores for it.
    items.emplace_back((info.fType & MFT_SEPARATOR) ? kSeparator : static_cast<int>(info.wID), text);
  }
  return items;
}

// Menu texts are compared as stored: & marks the access key, and what follows \t is the shortcut
// shown at the right. That shortcut is only text; the keys themselves come from the accelerator
// table.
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
    // LoadMenuA returns a menu bar, which cannot be shown as a popup; the popup is its first
    // submenu.
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr) << c.name;
    std::vector<std::pair<int, std::wstring>> items = ItemsOf(popup);
    // Fatal, because the loop below uses one index for both lists.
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
  // The counterpart of the test above: adding one of these menus must fail here, so that its users
  // are looked at first.
  for (const char* name : {"zkPalMenu", "zkLayPartsMenu", "zkLayPartsMenu2"}) {
    EXPECT_FALSE(Has(name, MAKEINTRESOURCEA(4))) << name;
  }
}

TEST_F(Resources, AcceleratorsAreTheFramesTableAndEachReachesACommand) {
  HACCEL table = LoadAcceleratorsA(s_module, "vuAccel");
  ASSERT_NE(table, nullptr);
  ACCEL entries[64];
  // Returns the number of entries copied, at most 64. That is well above the 27 expected, so
  // surplus entries still show in the count.
  int count = CopyAcceleratorTableA(table, entries, 64);
  struct Key {
    BYTE flags;
    // With FVIRTKEY this is a virtual key code, otherwise a character code. Ctrl with a letter
    // produces the letter's place in the alphabet, so 1 is Ctrl+A, 10 is Ctrl+J and 26 is Ctrl+Z.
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
  // Must hold before the loop, which indexes expected with the count of the loaded table.
  ASSERT_EQ(count, static_cast<int>(sizeof expected / sizeof expected[0]));
  HMENU child = LoadMenuA(s_module, "mqMenuChild");
  // The ids are copied into the set, so the menu can be destroyed before the loop. Had the menu
  // failed to load, the set would be empty and the command checks below would fail.
  std::set<int> menuIds = MenuIds(child);
  DestroyMenu(child);
  for (int i = 0; i < count; ++i) {
    // The mask drops other bits such as FNOINVERT but keeps Ctrl and Alt, so an unexpected
    // modifier is noticed. Entries are compared by index, so their order in the resource matters
    // too.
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

// FALSE tells the dialog manager that the message was not handled, so its default handling
// applies.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Returns an empty text for a null window and cuts at 255 characters. Callers can thus pass the
// result of GetDlgItem unchecked: a missing control fails against any label that is not empty.
std::wstring WideText(HWND window) {
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, 256);
  return text;
}

// The frame's dialogs: each template with its caption and the labels of its
// controls as the user reads them.
TEST_F(Resources, FrameDialogsCarryTheirCaptionsAndLabels) {
  struct Label {
    int id;
    const wchar_t* text;
  };
  // Only the listed labels are checked, so other controls of a template can change freely. An
  // entry with an empty caption and no labels mainly proves that the dialog can be created.
  struct Case {
    const char* name;
    const wchar_t* caption;
    std::vector<Label> labels;
  } cases[] = {
      {"colorseldlg", L"色選択", {{1, L"OK"}, {2, L"ｷｬﾝｾﾙ"}}},
      {"zka_layeropt", L"レイヤーオプション", {{1, L"OK"}, {2, L"ｷｬﾝｾﾙ"}}},
      {"zka_gage", L"ルーラー",
       {{100, L"表示しない(&N)"}, {101, L"ピクセルで表示(&P)"}, {102, L"ミリメートルで表示(&M)"}, {103, L"インチで表示(&I)"}}},
      {"zka_grid", L"グリッド", {{110, L"吸着(&S)"}, {113, L"反転(&R)"}, {111, L"色(&C)..."}, {108, L"ピクセル"}}},
      {"zka_chlock", L"チャンネルロック", {{101, L"&R"}, {102, L"&G"}, {103, L"&B"}}},
      {"zka_sellow", L"領域をぼかす", {{110, L"濃度でぼかす(&T)"}, {111, L"ディザでぼかす(&D)"}}},
      {"zka_selmin", L"領域を痩せさせる", {{110, L"濃度でぼかす(&T)"}}},
      {"zka_selmax", L"領域を太らせる", {{111, L"ディザでぼかす(&D)"}}},
      {"zka_resize", L"大きさを変えて複製", {{110, L"縦横比維持(&R)"}, {129, L"サイズ比(&I)"}, {130, L"%"}}},
      {"vu00_dispopt", L"表示設定",
       {{100, L"ツールバー(&T)"}, {101, L"ステータスバー(&S)"}, {102, L"コントロールパネル(&P)"}}},
      {"zka_clear", L"白紙作成", {{100, L"白(&W)"}, {101, L"黒(&B)"}, {102, L"テクスチャ(&T)"}, {103, L"透明にする(&R)"}}},
      {"zka_inpstr", L"名前の入力", {{1, L"OK"}}},
      {"zka_layresize", L"レイヤーサイズ変更",
       {{100, L"左側(&L)"}, {101, L"右側(&R)"}, {102, L"上側(&U)"}, {103, L"下側(&B)"}, {130, L"増やす"}, {161, L"減らす"}}},
      {"zka_memwarn", L"ご注意", {{101, L"次回から表示しない(&S)"}, {1, L"閉じる"}}},
      {"zka_brushlist", L"ブラシサイズリストの編集", {{102, L"追加(&A)..."}, {101, L"削除(&D)..."}, {1, L"閉じる(&C)"}}},
      {"zka_canvaslist", L"キャンバスサイズリストの編集", {{101, L"追加(&A)..."}, {102, L"削除(&D)..."}}},
      {"zka_addpen", L"ペン先サイズ", {{1, L"OK"}}},
      {"zka_addcanv", L"キャンバスサイズ", {{1, L"OK"}}},
      {"zka_tdlist", L"リストの編集", {{101, L"追加(&A)..."}, {102, L"削除(&D)..."}, {1, L"閉じる(&C)"}}},
      {"zka_fixalp", L"透過色の結合", {{1, L"OK"}}},
      {"optpen_size", L"サイズ変更", {{102, L"100%(&R)"}}},
      {"zka_save", L"ファイル保存", {{6, L"はい"}, {7, L"いいえ"}, {2, L"以後、この警告は表示しない"}}},
      {"zka_cline", L"連続直線", {{100, L"連続直線(&C)"}, {101, L"スプライン曲線(&S)"}}},
      {"zka_layermix", L"レイヤーの結合",
       {{100, L"非表示レイヤーを破棄して新規ウインドウ(&C)"}, {101, L"非表示レイヤーを破棄しないで新規ウインドウ(&H)"},
        {102, L"新規レイヤーとする(&L)"}, {110, L"不透明にする(&N)"}, {111, L"透明色も結合する(&T)"},
        {112, L"完全に透明な部分のみ結合(&A)"}}},
      {"zka_rotate", L"回転して複製", {{100, L"右90度(&R)"}, {101, L"左90度(&L)"}, {102, L"180度(&T)"}, {103, L"任意角度(&C)"}}},
      {"zka_layeradd", L"レイヤー追加", {{100, L"フルサイズ(&F)"}, {101, L"自由サイズ(&C)"}}},
      {"zka_histopt", L"選択領域の設定", {{1, L"OK"}}},
      {"zka_inpnum", L"数値の入力", {{1, L"OK"}}},
      {"zka_laysel", L"レイヤー選択", {{110, L"見たまま(&V)"}, {111, L"カレントレイヤー(&C)"}, {112, L"任意のレイヤー(&F)"}}},
      {"zka_plsel", L"プレーン選択", {{1, L"OK"}}},
      {"zka_bgcolor", L"透明部の色", {{2, L"ｷｬﾝｾﾙ"}}},
      {"opt_range", L"", {{103, L"境界"}, {104, L"プレーン"}, {106, L"レイヤー"}}},
      {"opt_text", L"", {}},
      {"opt_rangehost", L"", {}},
      {"opt_toolicons", L"", {}},
      {"opt_fillicons", L"", {}},
  };
  // Dialogs are made from an image handle, not from a data file's.
  HMODULE image = LoadLibraryExA(LUMIVO_PROGRAM_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  // A second handle to the same file, independent of s_module: mapped as an image, but without
  // running its code or loading its imports. It is freed at the end, after the dialogs made from
  // it are gone.
  ASSERT_NE(image, nullptr);
  // The pages are child windows: they need a parent.
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    HWND dialog = CreateDialogParamW(image, std::wstring(c.name, c.name + std::string(c.name).size()).c_str(),
                                     parent, QuietDialogProc, 0);
    // Creation can also fail when a control's window class is not registered in this process, so a
    // null here need not mean a missing template.
    ASSERT_NE(dialog, nullptr) << c.name;
    EXPECT_EQ(WideText(dialog), c.caption) << c.name;
    for (const Label& l : c.labels) EXPECT_EQ(WideText(GetDlgItem(dialog, l.id)), l.text) << c.name << " " << l.id;
    DestroyWindow(dialog);
  }
  DestroyWindow(parent);
  FreeLibrary(image);
}

TEST_F(Resources, StringsOfTheFrameDialogs) {
  struct Case {
    int id;
    const wchar_t* text;
  } cases[] = {
      {1002, L"グリッドの色"},
      {1012, L"フチ色"},
      {1312, L"これ以上追加できません。"},
      {1412, L"リストから削除してよろしいですか？"},
      {1420, L"LMV形式以外では、透明度やレイヤー情報などの\r\n完全な情報は保存されません。\r\nこの形式で保存しますか？"},
      {6000, L"変更後のサイズが０以下になりますので中止します。"},
      {21000, L"元の画像の大きさ:%d x %d"},
  };
  for (const Case& c : cases) {
    wchar_t text[256];
    // Fatal, as the buffer is uninitialised and must not be compared when nothing was loaded. The
    // \r\n pairs in the texts are part of the comparison.
    ASSERT_GT(LoadStringW(s_module, c.id, text, 256), 0) << c.id;
    EXPECT_EQ(std::wstring(text), c.text) << c.id;
  }
  // For these ids only the presence is required; their wording may change without touching the
  // test.
  for (int id : {1430, 6001, 6002}) {
    wchar_t text[256];
    EXPECT_GT(LoadStringW(s_module, id, text, 256), 0) << id;
  }
  for (const char* name : {"ptext_bold", "ptext_italic"}) {
    int w = 0, h = 0, bits = 0;
    // Both must be 18 x 18; the depth is fetched because BitmapSize needs somewhere to put it, and
    // is not compared.
    ASSERT_TRUE(BitmapSize(name, &w, &h, &bits)) << name;
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 18);
  }
}

}  // namespace
