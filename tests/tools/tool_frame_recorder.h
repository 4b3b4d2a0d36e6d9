// A frame for the layer tool and the floating paste that opens nothing and
// records what it was asked: the popups with their greyed items (answered
// by a scripted choice), the questions (answered by a scripted Yes or No),
// the dialogs, the tool presses, the plane selections, the layer drags and
// the inverting rectangles. A sticker renderer may be handed in. Installed
// for the life of the object.
#pragma once

#include <string>
#include <vector>

#include "tools/select/tool_frame_host.h"

struct FramePopup {
  int menu;
  std::vector<int> greyed;
};

struct ViewRect {
  int left, top, right, bottom;
  bool operator==(const ViewRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

class ToolFrameRecorder {
 public:
  ToolFrameRecorder();
  ~ToolFrameRecorder();
  ToolFrameRecorder(const ToolFrameRecorder&) = delete;
  ToolFrameRecorder& operator=(const ToolFrameRecorder&) = delete;

  // The answers: the popup's choice and the question's.
  void Choose(int command);
  void Answer(int yes);
  // Sticker pictures rendered in place of the decorated-text DLL.
  typedef int (*StickerFn)(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing);
  void RenderStickers(StickerFn render);

  const std::vector<FramePopup>& Popups() const;
  const std::vector<std::string>& Questions() const;
  const std::vector<int>& OptionsFor() const;   // plane indexes of the options dialog
  const std::vector<int>& Presses() const;      // tools pressed
  const std::vector<int>& Selections() const;   // planes made current
  int Drags() const;
  int PanelBalance() const;                     // enables minus disables
  const std::vector<ViewRect>& Rects() const;
  void ClearRects();

 private:
  const ToolFrameHost* m_previous;
};
