/*
 * Stands in for the frame with plain functions that log their calls into one file-wide record and
 * return scripted answers. The constructor clears the record and installs the function table, and
 * the destructor puts the former table back. Because the record is shared, a second recorder wipes
 * what the first one logged, and the list accessors return references into it that show later
 * calls too.
 */
#include "tests/tools/tool_frame_recorder.h"

#include "core/model/canv_data.h"

namespace {

struct Record {
  int choice = 0, yes = 0;
  ToolFrameRecorder::StickerFn sticker = nullptr;
  std::vector<FramePopup> popups;
  std::vector<std::string> questions;
  std::vector<int> options, presses, selections;
  std::vector<ViewRect> rects;
  int drags = 0, panels = 0;
} g_rec;

int Popup(int menu, const int* greyed, int count) {
  // The greyed items are copied, as the array belongs to the caller.
  g_rec.popups.push_back({menu, std::vector<int>(greyed, greyed + count)});
  return g_rec.choice;
}
int Ask(const char* text) {
  g_rec.questions.push_back(text);
  return g_rec.yes;
}
void Options(CanvData*, int plane) { g_rec.options.push_back(plane); }
void Panels(int enable) { g_rec.panels += enable ? 1 : -1; }
void Press(int tool) { g_rec.presses.push_back(tool); }
// The one handler that itself changes the canvas, so code after the call finds the plane current.
void Select(CanvData* canvas, int plane) {
  g_rec.selections.push_back(plane);
  canvas->curPlane = plane;
}
void Drag(CanvData*) { ++g_rec.drags; }
// Without a renderer it returns 0 and leaves the three out pointers untouched.
int Sticker(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  return g_rec.sticker ? g_rec.sticker(shadow, text, frame, backing) : 0;
}
void Rect(CanvData*, int l, int t, int r, int b) { g_rec.rects.push_back({l, t, r, b}); }

const ToolFrameHost kRecorder = {Popup, Ask, Options, Panels, Press, Select, Drag, Sticker, Rect};

}  // namespace

ToolFrameRecorder::ToolFrameRecorder() {
  // Cleared first, so choices scripted for an earlier recorder do not carry over.
  g_rec = Record();
  m_previous = ToolFrameHostSet(&kRecorder);
}

ToolFrameRecorder::~ToolFrameRecorder() { ToolFrameHostSet(m_previous); }

void ToolFrameRecorder::Choose(int command) { g_rec.choice = command; }
void ToolFrameRecorder::Answer(int yes) { g_rec.yes = yes; }
void ToolFrameRecorder::RenderStickers(StickerFn render) { g_rec.sticker = render; }
const std::vector<FramePopup>& ToolFrameRecorder::Popups() const { return g_rec.popups; }
const std::vector<std::string>& ToolFrameRecorder::Questions() const { return g_rec.questions; }
const std::vector<int>& ToolFrameRecorder::OptionsFor() const { return g_rec.options; }
const std::vector<int>& ToolFrameRecorder::Presses() const { return g_rec.presses; }
const std::vector<int>& ToolFrameRecorder::Selections() const { return g_rec.selections; }
int ToolFrameRecorder::Drags() const { return g_rec.drags; }
int ToolFrameRecorder::PanelBalance() const { return g_rec.panels; }
const std::vector<ViewRect>& ToolFrameRecorder::Rects() const { return g_rec.rects; }
void ToolFrameRecorder::ClearRects() { g_rec.rects.clear(); }
