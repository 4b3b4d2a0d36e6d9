/*
 * Reads, steps and rewrites number fields in dialogs. The public functions are thin: they pass a
 * reader, a step and a writer for their type to the GetField and SpinField templates, while the
 * refresh functions format a value and leave the comparison to RefreshText. The caller owns all
 * state, namely the stored values and the timer id, which must be -1 before the first arming.
 */
#include "frame/controls/num_edit.h"

#include <cfloat>
#include <climits>

#include "core/base/dbcs.h"
#include "core/base/num_parse.h"
#include "core/base/str_util.h"
#include "frame/controls/dlg_util.h"

namespace {

constexpr int kFieldText = 30;  // 29 characters and the zero

// A missing control gives an empty text and a null handle, which callers test before writing.
// Cutting at 29 bytes can split a double-byte character, so a lead byte left alone at the end is
// trimmed.
HWND ReadField(HWND dialog, int id, char* text) {
  HWND control = GetDlgItem(dialog, id);
  text[0] = 0;
  if (control) GetWindowTextA(control, text, kFieldText);
  text[kFieldText - 1] = 0;
  DbcsTrimDangling(text);
  return control;
}

// Writes only when the text differs, because setting an edit control's text moves the caret and
// raises a change notice.
void RefreshText(HWND dialog, int id, const char* canonical) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (control && CompareNoCase(text, canonical) != 0) SetWindowTextA(control, canonical);
}

// Reads a field, stores what the reader decides and, for a text that begins
// with a double-byte character, writes the current value back at once.
template <typename T, typename Read, typename Write>
void GetField(HWND dialog, int id, T* value, T max, T min, Read read, Write write) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (read(text, value, max, min) == kNumRewrite && control) write(control, *value);
}

// Reads a field, steps it for the spin's code, writes it back and stores it.
template <typename T, typename Read, typename Step, typename Write>
void SpinField(HWND dialog, int id, T* value, T max, T min, WPARAM code, Read read, Step step, Write write) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  // Starts from the stored value, so that v is defined whatever the reader makes of the text.
  T v = *value;
  read(text, &v, max, min);
  // The real bounds apply only here: with max 100, a field holding 250 steps down to 249 and is
  // clamped to 100.
  v = step(v, static_cast<unsigned>(code), max, min);
  // Written before *value is stored: should the write raise a change notice whose handler stores
  // into *value, the assignment below has the last word.
  if (control) write(control, v);
  *value = v;
}

// The spins read the field without clamping first, so that the step starts
// from what the field holds: a value above max steps down to max, not below.
int ReadIntUnclamped(const char* text, int* value, int, int) { return NumReadInt(text, value, INT_MAX, INT_MIN); }
// The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the most
// negative one.
int ReadFloatUnclamped(const char* text, float* value, float, float) {
  return NumReadFloat(text, value, FLT_MAX, -FLT_MAX);
}
int ReadDoubleUnclamped(const char* text, double* value, double, double) {
  return NumReadDouble(text, value, DBL_MAX, -DBL_MAX);
}

}  // namespace

void EditGetInt(HWND dialog, int id, int* value, int max, int min) {
  GetField(dialog, id, value, max, min, NumReadInt, SetWindowInt);
}

void EditGetFloat(HWND dialog, int id, float* value, float max, float min) {
  GetField(dialog, id, value, max, min, NumReadFloat, SetWindowFloat);
}

void EditGetDouble(HWND dialog, int id, double* value, double max, double min) {
  GetField(dialog, id, value, max, min, NumReadDouble, SetWindowDouble);
}

void EditGetPercent(HWND dialog, int id, int* value, int max, int min) {
  GetField(dialog, id, value, max, min, NumReadPercent, SetWindowInt);
}

void EditSpinInt(HWND dialog, int id, int* value, int max, int min, WPARAM code) {
  SpinField(dialog, id, value, max, min, code, ReadIntUnclamped, NumStepInt, SetWindowInt);
}

void EditSpinFloat(HWND dialog, int id, float* value, float max, float min, WPARAM code) {
  SpinField(dialog, id, value, max, min, code, ReadFloatUnclamped, NumStepFloat, SetWindowFloat);
}

void EditSpinDouble(HWND dialog, int id, double* value, double max, double min, WPARAM code) {
  SpinField(dialog, id, value, max, min, code, ReadDoubleUnclamped, NumStepDouble, SetWindowDouble);
}

void TimerArm(HWND window, int* timerId, UINT ms) {
  // Id 0 is a real timer id, so only -1 can mean none.
  if (*timerId != -1) KillTimer(window, static_cast<UINT_PTR>(*timerId));
  *timerId = -1;
  // If no id is granted, *timerId stays -1 and no tick will come.
  for (int id = 0; id < 30000; ++id) {
    if (SetTimer(window, static_cast<UINT_PTR>(id), ms, nullptr)) {
      *timerId = id;
      return;
    }
  }
}

// Each call starts the delay afresh, so during quick typing the tick comes only after the last
// change.
void NumFieldArm(HWND dialog, int* timerId) { TimerArm(dialog, timerId, kNumFieldDelayMs); }

// Harmless when nothing is armed. The tick has to call it, since a window timer repeats until it
// is killed.
void NumFieldDisarm(HWND dialog, int* timerId) {
  if (*timerId != -1) KillTimer(dialog, static_cast<UINT_PTR>(*timerId));
  *timerId = -1;
}

void NumFieldRefreshInt(HWND dialog, int id, int value) {
  char canonical[32];
  NumFormatInt(canonical, value);
  RefreshText(dialog, id, canonical);
}

void NumFieldRefreshFloat(HWND dialog, int id, double value) {
  char canonical[32];
  NumFormatFloat(canonical, value);
  RefreshText(dialog, id, canonical);
}
