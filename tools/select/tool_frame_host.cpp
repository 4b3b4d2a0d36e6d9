/*
 * Keeps the one pointer through which the tools reach the frame. While it is null,
 * ToolFrameHostGet hands out a table of functions that do nothing and answer 0, so callers can
 * call through the result without testing it.
 */
#include "tools/select/tool_frame_host.h"

namespace {

int NoPopup(int, const int*, int) { return 0; }
int SayNo(const char*) { return 0; }
void NoOptions(CanvData*, int) {}
void NoPanels(int) {}
void NoPress(int) {}
void NoSelect(CanvData*, int) {}
void NoDrag(CanvData*) {}
int NoSticker(int, c_Vms**, c_Vms**, c_Vms**) { return 0; }
void NoRect(CanvData*, int, int, int, int) {}

const ToolFrameHost kNothing = {NoPopup, SayNo, NoOptions, NoPanels, NoPress, NoSelect, NoDrag, NoSticker, NoRect};
const ToolFrameHost* g_host = nullptr;

}  // namespace

const ToolFrameHost* ToolFrameHostGet() { return g_host ? g_host : &kNothing; }

const ToolFrameHost* ToolFrameHostSet(const ToolFrameHost* host) {
  const ToolFrameHost* previous = ToolFrameHostGet();
  g_host = host;
  return previous;
}
