// The plane dialogs that no command opens: the transparent-colour planes
// of a layer, the layer and plane choice, and the plane choice.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "frame/controls/dlg_util.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/plane_names.h"
#include "frame/dialogs/preview_draw.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"

namespace {

// Light grey, handed to every preview call here, also when there is no image to show.
constexpr COLORREF kNoneChosen = RGB(192, 192, 192);

void AddItem(HWND list, UINT message, const char* text, int data) {
  // The add message returns the row where the text landed, and the data is attached to that row.
  // Text and plane number therefore stay together even in a box that sorts.
  const LRESULT at = SendMessageA(list, message, 0, reinterpret_cast<LPARAM>(text));
  SendMessageA(list, message == LB_ADDSTRING ? LB_SETITEMDATA : CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

// Turns a row into the plane number stored by AddItem. Row and plane differ as soon as a layer
// lacks a plane.
int ItemData(HWND list, bool listBox, int index) {
  return static_cast<int>(SendMessageA(list, listBox ? LB_GETITEMDATA : CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// The planes of a layer that exist, colour and alpha first.
std::vector<int> LayerPlanes(CanvData* canvas, int layer, int first) {
  // Result is in ascending order with gaps skipped: if planes 0, 1 and 3 exist and first is 0, it
  // holds 0, 1, 3, and row 2 of a list stands for plane 3.
  std::vector<int> planes;
  for (int p = first; p < kPlanesPerLayer; ++p)
    if (CanvPlaneExists(canvas, PlaneIndexOf(layer, p))) planes.push_back(p);
  return planes;
}

// ---- Transparent-colour planes ---------------------------------------------------

struct FixAlpha {
  CanvData* canvas;
  int layer;
};

// The plane last clicked among the chosen ones, shown in the view; null
// when none is chosen.
c_Vms* ChosenMask(HWND dialog, const FixAlpha* run) {
  HWND list = GetDlgItem(dialog, IDC_LIST);
  const LRESULT caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
  // In a multiple-selection list the caret also rests on a row that was just switched off, so its
  // selection state is asked separately. LB_GETSEL gives 0 for an unselected row and a negative
  // value for an error; both count as nothing chosen.
  if (caret < 0 || SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(caret), 0) <= 0) return nullptr;
  return run->canvas->planes[run->layer][ItemData(list, true, static_cast<int>(caret))].image;
}

void ShowChosenMasks(HWND dialog, const FixAlpha* run) {
  HWND list = GetDlgItem(dialog, IDC_LIST);
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  char caption[128] = "";
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
    char entry[8];
    // The caption lists row numbers, not plane numbers: rows 0 and 2 selected give "0 2 ".
    std::snprintf(entry, sizeof(entry), "%d ", static_cast<int>(i));
    // The strict comparison keeps one byte for the terminator, so at most 127 characters are
    // collected; an entry that no longer fits is left out.
    if (std::strlen(caption) + std::strlen(entry) < sizeof(caption)) std::strcat(caption, entry);
  }
  SetWindowTextA(dialog, caption);
  PreviewDrawImage(GetDlgItem(dialog, IDC_FIXALP_VIEW), ChosenMask(dialog, run), kNoneChosen);
}

INT_PTR CALLBACK FixAlphaProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FixAlpha* run = DlgRunData<FixAlpha>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    HWND list = GetDlgItem(dialog, IDC_LIST);
    for (int p : LayerPlanes(run->canvas, run->layer, kPlaneFirstMask)) {
      char name[32];
      // The visible number is one less than the plane number, so plane 3 appears as アルファ2. The
      // item data keeps the real number, which ChosenMask needs for indexing.
      std::snprintf(name, sizeof(name), "アルファ%d", p - 1);
      AddItem(list, LB_ADDSTRING, name, p);
    }
    return TRUE;
  }
  if (!run) return FALSE;
  if (DlgEndOnClose(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_PAINT:
      PaintDialog(dialog);
      // The preview is drawn after PaintDialog, so the dialog's own painting cannot cover it.
      // Selection changes draw it directly, without waiting for a paint message.
      PreviewDrawImage(GetDlgItem(dialog, IDC_FIXALP_VIEW), ChosenMask(dialog, run), kNoneChosen);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_LIST && HIWORD(wParam) == LBN_SELCHANGE) ShowChosenMasks(dialog, run);
      else if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      return TRUE;
  }
  return FALSE;
}

// ---- Layer and plane choice --------------------------------------------------------

struct LayerChoice {
  CanvData* canvas;
  int choice;  // 0 as seen, 1 the current plane, 2 a chosen layer
  int layer, plane;
  int chosenOnly;
};

// Has to run whenever run->layer changes, because run->plane is then checked against the planes of
// the new layer.
void FillPlanes(HWND dialog, LayerChoice* run) {
  HWND list = GetDlgItem(dialog, IDC_LSEL_PLANES);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  int selected = 0, index = 0;
  for (int p : LayerPlanes(run->canvas, run->layer, kPlaneColor)) {
    char name[32];
    PlaneChoiceName(p, name, sizeof(name));
    AddItem(list, LB_ADDSTRING, name, p);
    // Keeps the plane across a layer change when the new layer has it too. If not, selected stays
    // 0: with plane 3 set and a layer that holds only 0 and 1, the choice falls back to plane 0.
    if (p == run->plane) selected = index;
    ++index;
  }
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  // Read back from the list, so run->plane names an existing plane afterwards. A layer without
  // planes gives 0, and no item data is asked for.
  run->plane = index ? ItemData(list, true, selected) : 0;
}

void ShowLayerChoice(HWND dialog, LayerChoice* run) {
  HWND view = GetDlgItem(dialog, IDC_LSEL_VIEW);
  CanvData* canvas = run->canvas;
  // Choice 0 previews the whole canvas, 1 the current plane's image and 2 a single plane. The last
  // case indexes the planes directly and relies on the layer and plane set by OnLayerChoiceInit
  // and FillPlanes.
  if (run->choice == 0) PreviewDrawCanvas(view, canvas, kNoneChosen);
  else if (run->choice == 1) PreviewDrawImage(view, CanvPlane(canvas, canvas->curPlane)->image, kNoneChosen);
  else PreviewDrawImage(view, canvas->planes[run->layer][run->plane].image, kNoneChosen);
}

void EnableLayerLists(HWND dialog, const LayerChoice* run) {
  // The two lists matter only for choice 2; their selections are kept while they are disabled.
  DlgEnable(dialog, {IDC_LSEL_LAYERS, IDC_LSEL_PLANES}, run->choice == 2);
}

void OnLayerChoiceInit(HWND dialog, LayerChoice* run) {
  CenterWindow(dialog);
  HWND layers = GetDlgItem(dialog, IDC_LSEL_LAYERS);
  const int count = CanvLayerCount(run->canvas);
  // Layers are added in index order without item data, so a row number is the layer index.
  for (int l = 0; l < count; ++l) SendMessageA(layers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run->canvas->planes[l][0].name));
  // Replaces the special values -2 and -1 as well as an index past the last layer by the layer of
  // the current plane. This must precede FillPlanes, which looks up planes of run->layer.
  if (run->layer < 0 || run->layer >= count) run->layer = PlaneLayerOf(run->canvas->curPlane);
  SendMessageA(layers, LB_SETCURSEL, static_cast<WPARAM>(run->layer), 0);
  FillPlanes(dialog, run);
  if (run->chosenOnly) {
    ShowWindow(GetDlgItem(dialog, IDC_LSEL_SEEN), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_LSEL_CURRENT), SW_HIDE);
    // Overrides what the caller's layer value selected, since the other two buttons are now
    // hidden. It comes before the radio buttons and lists are set, so they show the forced choice.
    run->choice = 2;
  }
  DlgCheckRadio(dialog, IDC_LSEL_SEEN, IDC_LSEL_CHOSEN, run->choice);
  EnableLayerLists(dialog, run);
}

INT_PTR CALLBACK LayerChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LayerChoice* run = DlgRunData<LayerChoice>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    // No preview is drawn at this point; the first WM_PAINT does it.
    OnLayerChoiceInit(dialog, run);
    return TRUE;
  }
  if (!run) return FALSE;
  if (DlgEndOnClose(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_PAINT:
      PaintDialog(dialog);
      ShowLayerChoice(dialog, run);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= IDC_LSEL_SEEN && id <= IDC_LSEL_CHOSEN) {
        // Works only while the three radio buttons have consecutive ids in the order seen,
        // current, chosen: the third gives 2.
        run->choice = id - IDC_LSEL_SEEN;
        EnableLayerLists(dialog, run);
      } else if (id == IDC_LSEL_LAYERS && HIWORD(wParam) == LBN_SELCHANGE) {
        const LRESULT layer = SendMessageA(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0);
        if (layer >= 0) run->layer = static_cast<int>(layer);
        FillPlanes(dialog, run);
      } else if (id == IDC_LSEL_PLANES && HIWORD(wParam) == LBN_SELCHANGE) {
        HWND list = GetDlgItem(dialog, id);
        const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (at >= 0) run->plane = ItemData(list, true, static_cast<int>(at));
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      } else {
        // Commands that change nothing leave here; the branches above continue to the redraw
        // below.
        return TRUE;
      }
      ShowLayerChoice(dialog, run);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Plane choice ----------------------------------------------------------------------

struct PlaneChoice {
  CanvData* canvas;
  int plane;
};

INT_PTR CALLBACK PlaneChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PlaneChoice* run = DlgRunData<PlaneChoice>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    HWND list = GetDlgItem(dialog, IDC_LIST);
    int index = 0;
    for (int p : LayerPlanes(run->canvas, PlaneLayerOf(run->canvas->curPlane), kPlaneColor)) {
      char name[32];
      PlaneChoiceName(p, name, sizeof(name));
      AddItem(list, LB_ADDSTRING, name, p);
      // If the layer lacks the plane passed in, no row is selected, and OK then returns that plane
      // unchanged.
      if (p == run->plane) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      ++index;
    }
    return TRUE;
  }
  if (!run) return FALSE;
  // The plane passed in is the result for Cancel, so the caller gets back its own value instead of
  // 0, which is itself a plane number.
  if (DlgCommonMessage(dialog, message, wParam, run->plane)) return TRUE;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        HWND list = GetDlgItem(dialog, IDC_LIST);
        const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
        EndDialog(dialog, at >= 0 ? ItemData(list, true, static_cast<int>(at)) : run->plane);
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int ShowFixAlphaDlg(HWND owner, CanvData* canvas, int layer) {
  // The layer has to exist before the dialog opens, because ChosenMask indexes the canvas planes
  // with it.
  if (!canvas || !CanvLayerExists(canvas, layer)) return 0;
  FixAlpha run = {canvas, layer};
  return DlgRun(IDD_FIX_ALPHA, owner, FixAlphaProc, reinterpret_cast<LPARAM>(&run)) == 1 ? 1 : 0;
}

int ShowLayerChoiceDlg(HWND owner, CanvData* canvas, int* layer, int* plane, int chosenOnly) {
  if (!canvas || !layer || !plane) return 0;
  // Translates the incoming layer to a radio choice: -2 gives 0, -1 gives 1, anything else 2. The
  // raw layer is passed along too and is put in range when the dialog opens.
  LayerChoice run = {canvas, *layer == -2 ? 0 : *layer == -1 ? 1 : 2, *layer, *plane, chosenOnly};
  // All choices are made on the local struct, so leaving without OK keeps the caller's layer and
  // plane.
  if (DlgRun(IDD_LAYER_CHOICE, owner, LayerChoiceProc, reinterpret_cast<LPARAM>(&run)) != 1) return 0;
  *layer = run.choice == 0 ? -2 : run.choice == 1 ? -1 : run.layer;
  *plane = run.choice == 2 ? run.plane : run.choice == 1 ? PlaneNumberOf(canvas->curPlane) : 0;
  return 1;
}

int ShowPlaneChoiceDlg(HWND owner, CanvData* canvas, int plane) {
  if (!canvas) return plane;
  PlaneChoice run = {canvas, plane};
  const INT_PTR result = DlgRun(IDD_PLANE_CHOICE, owner, PlaneChoiceProc, reinterpret_cast<LPARAM>(&run));
  // A negative result is no plane number and is replaced by the plane passed in.
  return result < 0 ? plane : static_cast<int>(result);
}
