// The page layouts of the normal and the sticker print and the two
// renderers that put the picture on the printer's device context band by
// band.
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/print/prt_bands.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_paper.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"

namespace {

// Puts the picture on a device context, for a print job or for the page preview. A layout first
// sets the mapping so that later coordinates are printer pixels, then finds the target rectangle
// and either renders the canvas into it or stretches the ready preview image there. Rendering
// builds one 32-bit band at a time, so the band record's size does not grow with the page's
// height. The layouts read the printer's capabilities, the print rectangle and the chosen label
// sheet from globals, which must be current before the call.
constexpr COLORREF kPreviewFrameColour = RGB(111, 125, 133);
constexpr COLORREF kLabelColour = RGB(255, 0, 0);

int PictureWidth(CanvData* canvas, c_Vms* image) { return image ? image->width : PrtAtLeast1(canvas->width); }
int PictureHeight(CanvData* canvas, c_Vms* image) { return image ? image->height : PrtAtLeast1(canvas->height); }

// Ends the progress display before the message box opens. The band loops hold no record when they
// come here, as the old one is freed before a new one is created.
int NoMemory() {
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NO_MEMORY), kAppTitle, kMsgOk);
  return 0;
}

// A negative percentage from PrtBandProgress means that this band reports nothing.
void Progress(int bandIndex, int first, int total) {
  const int percent = PrtBandProgress(bandIndex, first, total);
  if (percent >= 0) StatusMsg(kStatusToFrame, kStatusWorking, percent);
}

// The common start of both layouts: the viewport's frame and the white page
// when the paper is shown, and the page's mapping.
void StartLayout(HDC dc, int width, int height, int x, int y, int paper) {
  const PrtCaps& caps = g_Printer.Caps();
  // The frame is filled before the mapping is set, in the coordinates the context came with. The
  // page below is filled after it, in printer pixels; in the other order the frame would be scaled
  // too.
  if (paper) GdiFillRect(dc, x, y, x + width, y + height, kPreviewFrameColour);
  PrtSetMapping(dc, width, height, x, y);
  if (paper) GdiFillRect(dc, 0, 0, caps.horzRes, caps.vertRes, RGB(255, 255, 255));
}

int Trunc(double value) { return static_cast<int>(value); }

}  // namespace

void PrtSetMapping(HDC dc, int viewportWidth, int viewportHeight, int viewportX, int viewportY) {
  const PrtCaps& caps = g_Printer.Caps();
  SetMapMode(dc, MM_ISOTROPIC);
  // In the isotropic mode the window extent must be set before the viewport extent, which the
  // system then shrinks to keep the units square. A 4000 x 6000 page on a 400 x 900 viewport is
  // scaled by 0.1 and takes 400 x 600 of it.
  SetWindowExtEx(dc, caps.horzRes, caps.vertRes, nullptr);
  SetViewportExtEx(dc, viewportWidth, viewportHeight, nullptr);
  SetViewportOrgEx(dc, viewportX, viewportY, nullptr);
}

void PrtLayoutNormal(HDC dc, CanvData* canvas, c_Vms* preview, int viewportWidth, int viewportHeight, int viewportX,
                     int viewportY, int paper, int print, int channelType) {
  StartLayout(dc, viewportWidth, viewportHeight, viewportX, viewportY, paper);
  const PrtSpan span = PrtNormalSpan(g_PrtRect, g_Printer.Caps());
  if (print) {
    const PrtTarget t = PrtNormalTarget(span);
    // Wide pictures go to the driver's stretching unless it declines the
    // target; a band that cannot be made there is not tried again here.
    if (canvas->width >= kPrtStretchMinWidth && PrtStretchTakes(t.width, t.height, canvas->width, canvas->height))
      PrtRenderStretch(dc, canvas, t.x, t.y, t.width, t.height, nullptr, channelType);
    else
      PrtRenderBands(dc, canvas, t.x, t.y, t.width, t.height, nullptr, channelType);
    return;
  }
  // An empty or reversed span draws nothing; the ends are cut to whole pixels only after this
  // test.
  if (preview && span.x1 > span.x0 && span.y1 > span.y0)
    g_Dib.DrawStretch(dc, preview, Trunc(span.x0), Trunc(span.y0), Trunc(span.x1), Trunc(span.y1));
}

void PrtLayoutSticker(HDC dc, CanvData* canvas, c_Vms* preview, int viewportWidth, int viewportHeight, int viewportX,
                      int viewportY, int paper, int print, int channelType) {
  StartLayout(dc, viewportWidth, viewportHeight, viewportX, viewportY, paper);
  // Without a valid sheet the result is just what StartLayout drew.
  if (g_PrtPaperChosen < 0 || g_PrtPaperChosen >= kPrtPaperMax) return;
  const PrtPaper& sheet = g_PrtPapers[g_PrtPaperChosen];
  if (!PrtPaperHasLabels(sheet)) return;
  const PrtCaps& caps = g_Printer.Caps();
  for (int r = 0; r < sheet.rows; ++r) {
    for (int c = 0; c < sheet.across; ++c) {
      const PrtLabel label = PrtStickerLabel(sheet, caps, r, c, canvas->width, canvas->height);
      const PrtTarget& t = label.picture;
      if (print) {
        // One failed label ends the sheet, so the memory message is not shown again for each label
        // left.
        if (!PrtRenderBands(dc, canvas, t.x, t.y, t.width, t.height, nullptr, channelType)) return;
        continue;
      }
      // DrawStretch takes the last pixel, not the one after it: a width of 100 at 50 ends at 149.
      if (preview) g_Dib.DrawStretch(dc, preview, t.x, t.y, t.x + t.width - 1, t.y + t.height - 1);
      // The label's edges count from the paper's corner, the context's origin is the printable
      // area's corner. With an offset of 100, an edge at 300 is drawn at 200.
      GdiRectFrame(dc, Trunc(label.x0 - caps.physicalOffsetX), Trunc(label.y0 - caps.physicalOffsetY),
                   Trunc(label.x1 - caps.physicalOffsetX), Trunc(label.y1 - caps.physicalOffsetY), kLabelColour);
    }
  }
}

int PrtRenderBands(HDC dc, CanvData* canvas, int x, int y, int tw, int th, c_Vms* image, int channelType) {
  // An empty target counts as done, so a sheet goes on with its next label.
  if (tw < 1 || th < 1) return 1;
  c_PrtSource source(canvas, image);
  if (!source.Ok()) return NoMemory();
  const c_PrtColumns columns(source.Width(), tw);
  if (!columns.Ok()) return NoMemory();
  DibRec* rec = nullptr;
  // For th = 100 the bands start at 0, 32, 64 and 96, the last with 4 rows, so the record is
  // created twice.
  for (int first = 0, band = 0; first < th; ++band) {
    const int rows = PrtBandHeight(th, first);
    Progress(band, first, th);
    // One band record serves every band of its height.
    if (!rec || rec->height != rows) {
      g_DibRec.Free(&rec);
      rec = g_DibRec.Create(tw, rows, 32);
      if (!rec) return NoMemory();
    }
    PrtFillBilinearBand(source, columns, th, first, channelType, rec);
    g_DibRec.Draw(dc, rec, x, y + first);
    first += rows;
  }
  g_DibRec.Free(&rec);
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}

int PrtRenderStretch(HDC dc, CanvData* canvas, int x, int y, int tw, int th, c_Vms* image, int channelType) {
  const int w = PictureWidth(canvas, image), h = PictureHeight(canvas, image);
  // This 0 is silent, unlike the one from NoMemory; PrtLayoutNormal asks the same question first
  // to choose the renderer.
  if (!PrtStretchTakes(tw, th, w, h)) return 0;
  c_PrtSource source(canvas, image);
  if (!source.Ok()) return NoMemory();
  DibRec* rec = nullptr;
  // Bands count picture rows here, not target rows, and each record is as wide as the picture.
  for (int first = 0, band = 0; first < h; ++band) {
    const int rows = PrtBandHeight(h, first);
    Progress(band, first, h);
    if (!rec || rec->height != rows) {
      g_DibRec.Free(&rec);
      rec = g_DibRec.Create(w, rows, 32);
      if (!rec) return NoMemory();
    }
    PrtFillSourceBand(source, first, channelType, rec);
    int y0, y1;
    PrtStretchRows(y, th, first, rows, h, &y0, &y1);
    // Both rows are inclusive, so y1 below y0 means that the band covers no target row.
    if (y1 >= y0) g_DibRec.DrawStretch(dc, rec, x, y0, x + tw - 1, y1);
    first += rows;
  }
  g_DibRec.Free(&rec);
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}
