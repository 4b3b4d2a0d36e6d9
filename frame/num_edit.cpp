/*
 * Moves numbers between dialog text fields and the caller's variables. The EditGet functions parse
 * a field and write it back when the parser asks for that; the EditSpin functions parse it, step
 * the number and store it in both places. The arm and disarm pair keeps one delay timer in the
 * caller's timerId, and the refresh functions put a formatted value into a field whose text
 * differs.
 */
#include "frame/num_edit.h"

#include <climits>

#include "frame/dbcs.h"
#include "frame/dlg_util.h"
#include "frame/num_parse.h"
#include "frame/str_util.h"

namespace {

constexpr int kFieldText = 30;  // 29 characters and the zero

// The buffer must hold kFieldText bytes. A missing control gives null and an empty text, so
// callers can still parse but must test the handle before writing. The cut at 29 bytes can split a
// double-byte character, hence the trim at the end.
HWND ReadField(HWND dialog, int id, char* text) {
  HWND control = GetDlgItem(dialog, id);
  text[0] = 0;
  if (control) GetWindowTextA(control, text, kFieldText);
  text[kFieldText - 1] = 0;
  DbcsTrimDangling(text);
  return control;
}

void RefreshText(HWND dialog, int id, const char* canonical) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  // An equal text is left alone, because setting it again would move the caret of someone typing
  // there.
  if (control && CompareNoCase(text, canonical) != 0) SetWindowTextA(control, canonical);
}

}  // namespace

void EditGetInt(HWND dialog, int id, int* value, int max, int min) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (NumReadInt(text, value, max, min) == kNumRewrite && control) SetWindowInt(control, *value);
}

void EditGetFloat(HWND dialog, int id, float* value, float max, float min) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (NumReadFloat(text, value, max, min) == kNumRewrite && control) SetWindowFloat(control, *value);
}

void EditGetDouble(HWND dialog, int id, double* value, double max, double min) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (NumReadDouble(text, value, max, min) == kNumRewrite && control) SetWindowDouble(control, *value);
}

void EditGetPercent(HWND dialog, int id, int* value, int max, int min) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  if (NumReadPercent(text, value, max, min) == kNumRewrite && control) SetWindowInt(control, *value);
}

void EditSpinInt(HWND dialog, int id, int* value, int max, int min, WPARAM code) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  int v = *value;
  // Read with the full int range, so the limits come in only at the step below. v starts as the
  // old value, which gives the step a defined number whatever the text holds.
  NumReadInt(text, &v, INT_MAX, INT_MIN);
  v = NumStepInt(v, static_cast<unsigned>(code), max, min);
  if (control) SetWindowInt(control, v);
  *value = v;
}

void EditSpinFloat(HWND dialog, int id, float* value, float max, float min, WPARAM code) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  float v = *value;
  // Unlike the int version, the limits already apply while reading.
  NumReadFloat(text, &v, max, min);
  v = NumStepFloat(v, static_cast<unsigned>(code), max, min);
  if (control) SetWindowFloat(control, v);
  *value = v;
}

void EditSpinDouble(HWND dialog, int id, double* value, double max, double min, WPARAM code) {
  char text[kFieldText];
  HWND control = ReadField(dialog, id, text);
  double v = *value;
  NumReadDouble(text, &v, max, min);
  v = NumStepDouble(v, static_cast<unsigned>(code), max, min);
  if (control) SetWindowDouble(control, v);
  *value = v;
}

// Arming again restarts the delay, since the old timer is killed first; -1 stands for no timer.
void NumFieldArm(HWND dialog, int* timerId) {
  if (*timerId != -1) KillTimer(dialog, static_cast<UINT_PTR>(*timerId));
  *timerId = -1;
  for (int id = 0; id < 30000; ++id) {
    // With a window given, SetTimer's result only says success, so the id tried is what gets
    // stored. If all are refused, timerId stays -1.
    if (SetTimer(dialog, static_cast<UINT_PTR>(id), kNumFieldDelayMs, nullptr)) {
      *timerId = id;
      return;
    }
  }
}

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
