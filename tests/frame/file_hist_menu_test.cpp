// The recent files in the File menus of the two main menus.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "frame/settings/file_hist.h"
#include "frame/settings/file_hist_menu.h"
#include "tests/frame/settings_fixture.h"

namespace {

// A main menu whose File submenu holds one item of its own.
class MainMenu {
 public:
  // Appending m_file as a popup makes it part of m_menu, so the single DestroyMenu in the
  // destructor frees both.
  MainMenu() : m_menu(CreateMenu()), m_file(CreatePopupMenu()) {
    AppendMenuA(m_file, MF_STRING, 10001, "exit");
    AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "file");
  }
  ~MainMenu() { DestroyMenu(m_menu); }
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  HMENU menu() const { return m_menu; }
  // Each item of the File submenu as "id:text", a separator as "id:-".
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(m_file); ++i) {
      // Twice MAX_PATH leaves room for a path whose ampersands have been doubled.
      char text[2 * MAX_PATH] = {};
      // The structure is filled anew for each item because GetMenuItemInfo overwrites cch with the
      // length of the text; the next call would otherwise get too small a buffer size.
      MENUITEMINFOA info = {};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = sizeof(text);
      GetMenuItemInfoA(m_file, i, TRUE, &info);
      items.push_back(std::to_string(info.wID) + ":" + ((info.fType & MFT_SEPARATOR) ? "-" : text));
    }
    return items;
  }

 private:
  HMENU m_menu, m_file;
};

using Items = std::vector<std::string>;
using FileHistMenu = SettingsTest;

TEST_F(FileHistMenu, ItemsFollowTheListInBothMenus) {
  MainMenu init, child;
  g_AppState.menuInit = init.menu();
  g_AppState.menuChild = child.menu();
  FileHistAdd("C:\\a.jpg");
  FileHistAdd("C:\\R&D\\b.jpg");
  // Item ids count up from 40000 starting with the newest path, while the separator has its own
  // id. The ampersand is doubled because a menu would take a single one as the mark of a shortcut
  // letter.
  const Items two = {"10001:exit", "40100:-", "40000:C:\\R&&D\\b.jpg", "40001:C:\\a.jpg"};
  EXPECT_EQ(init.Items(), two);
  EXPECT_EQ(child.Items(), two);

  // The same path in other letter case moves to the front in its new spelling and adds no third
  // item.
  FileHistAdd("c:\\A.JPG");
  const Items moved = {"10001:exit", "40100:-", "40000:c:\\A.JPG", "40001:C:\\R&&D\\b.jpg"};
  EXPECT_EQ(init.Items(), moved);
  EXPECT_EQ(child.Items(), moved);

  // Clearing takes the separator away as well; the next path brings back exactly one.
  FileHistClear();
  EXPECT_EQ(init.Items(), Items{"10001:exit"});
  EXPECT_EQ(child.Items(), Items{"10001:exit"});
  FileHistAdd("C:\\c.jpg");
  EXPECT_EQ(init.Items(), (Items{"10001:exit", "40100:-", "40000:C:\\c.jpg"}));
}

TEST_F(FileHistMenu, LongPathsAreShortenedAndEightAreShown) {
  MainMenu menu;
  // Nine paths go into a list of eight, so 1.jpg drops out and the items run from 9.jpg down to
  // 2.jpg. Each path has 28 characters and is shown with 26, the folder next to the file name
  // replaced by two dots.
  for (int i = 1; i <= 9; ++i) FileHistInsert(("C:\\folders\\deeper\\down\\" + std::to_string(i) + ".jpg").c_str());
  FileHistMenuAdd(menu.menu());
  Items expected = {"10001:exit", "40100:-"};
  for (int i = 0; i < kFileHistCount; ++i)
    expected.push_back(std::to_string(CMD_RECENT_FIRST + i) + ":C:\\folders\\deeper\\..\\" + std::to_string(9 - i) +
                       ".jpg");
  EXPECT_EQ(menu.Items(), expected);
  FileHistMenuRemove(menu.menu());
  EXPECT_EQ(menu.Items(), Items{"10001:exit"});
}

TEST_F(FileHistMenu, MenusWithoutAFileSubmenuAreLeftAlone) {
  FileHistInsert("C:\\a.jpg");
  HMENU bare = CreateMenu();
  AppendMenuA(bare, MF_STRING, 5, "item");
  // A menu bar without a popup, and a null menu, must pass through both calls without a change or
  // a crash.
  FileHistMenuAdd(bare);
  FileHistMenuRemove(bare);
  FileHistMenuAdd(nullptr);
  EXPECT_EQ(GetMenuItemCount(bare), 1);
  DestroyMenu(bare);
  // An empty list adds nothing, not even the separator.
  MainMenu menu;
  FileHistEmpty();
  FileHistMenuAdd(menu.menu());
  EXPECT_EQ(menu.Items(), Items{"10001:exit"});
}

}  // namespace
