/*
 * Serves two text loaders through one helper that differs only in the buffer and the error text it
 * is given. The helper reads into a local array and copies it out only on success, which is why a
 * failed load keeps the earlier text.
 */
#include "frame/controls/strings.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"

namespace {

char g_str1[kLoadStrMax];
char g_str2[kLoadStrMax];

const char* Load(int id, char* buffer, const char* errorFormat) {
  char text[kLoadStrMax];
  int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, kLoadStrMax);
  // LoadStringA also returns 0 for an empty entry, so that is reported like a missing one.
  if (length <= 0) {
    char message[64];
    std::snprintf(message, sizeof(message), errorFormat, id);
    ShowMsgBox(g_hFrameWnd, message, kAppTitle, kMsgOk);
    return buffer;
  }
  // A text cut to the buffer must not end in half a character.
  text[kLoadStrMax - 1] = 0;
  DbcsTrimDangling(text);
  std::memcpy(buffer, text, kLoadStrMax);
  return buffer;
}

}  // namespace

const char* LoadStr(int id) { return Load(id, g_str1, "id[%d]LoadString error"); }
const char* LoadStr2(int id) { return Load(id, g_str2, "id[%d]LoadString2 error"); }
