/*
 * Turns field text into bounded numbers, steps them and formats them again. The readers first sort
 * out text that must be rewritten, leaving the value untouched then, and otherwise store a number
 * within the limits, with min standing in for unusable text. Float and double fields share one
 * template for reading and one for stepping.
 */
#include "core/base/num_parse.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/str_util.h"

namespace {

// The leading decimal integer of text (blanks, then an optional sign and
// digits), saturated to the int range; false when there is none.
bool LeadingInt(const char* text, int* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  // Once v reaches 10,000,000,000 further digits are passed over without being added, so v cannot
  // overflow and still lies beyond the int range for the limits below.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < 10000000000LL) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483647LL - 1) v = -2147483647LL - 1;
  *out = static_cast<int>(v);
  return true;
}

// A float field accepts digits, the point and blanks only.
bool PlainNumberText(const char* text) {
  for (const char* p = text; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == ' ')) return false;
  return true;
}

template <typename T>
int ReadReal(const char* text, T* value, T max, T min) {
  if (!text[0]) {
    *value = min;
    return kNumStored;
  }
  if (StartsWithDbcs(text)) return kNumRewrite;
  double v = 0;
  // The character test comes first because sscanf alone would also take signs, exponents and words
  // such as inf; 1e3 therefore stores min.
  if (!PlainNumberText(text) || std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v)) {
    *value = min;
    return kNumStored;
  }
  // Bounded in double precision first: a long run of digits is beyond what
  // a float holds, and converting it would be undefined.
  if (v > static_cast<double>(max)) v = static_cast<double>(max);
  // The lower limit is applied last here, while NumReadInt applies max last; the order matters
  // only when min exceeds max.
  if (v < static_cast<double>(min)) v = static_cast<double>(min);
  *value = static_cast<T>(v);
  return kNumStored;
}

template <typename T>
T StepReal(T value, unsigned code, T max, T min) {
  // Just the low word selects the direction, so 0x00050001 still steps down.
  unsigned low = code & 0xFFFFu;
  if (low == 0) value += 1;
  else if (low == 1) value -= 1;
  if (value > max) value = max;
  if (value < min) value = min;
  return value;
}

}  // namespace

int NumReadInt(const char* text, int* value, int max, int min) {
  if (StartsWithDbcs(text)) return kNumRewrite;
  int v;
  if (!LeadingInt(text, &v)) v = min;
  // Text after the number is ignored: 12abc reads as 12.
  if (v < min) v = min;
  if (v > max) v = max;
  *value = v;
  return kNumStored;
}

int NumReadFloat(const char* text, float* value, float max, float min) { return ReadReal(text, value, max, min); }

int NumReadDouble(const char* text, double* value, double max, double min) {
  return ReadReal(text, value, max, min);
}

int NumReadPercent(const char* text, int* value, int max, int min) {
  if (StartsWithDbcs(text)) return kNumRewrite;
  int percent;
  long long v = min;
  if (LeadingInt(text, &percent)) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Widened before multiplying, since 100 * max can exceed an int. With max 255, 33 percent
    // gives 8415 / 100 = 84.
    v = static_cast<long long>(percent) * max / 100;
  }
  if (v < min) v = min;
  if (v > max) v = max;
  *value = static_cast<int>(v);
  return kNumStored;
}

int NumStepInt(int value, unsigned code, int max, int min) {
  unsigned low = code & 0xFFFFu;
  // The wider type lets the largest int step up without overflow before it is limited.
  long long v = value;
  if (low == 0) ++v;
  else if (low == 1) --v;
  if (v > max) v = max;
  if (v < min) v = min;
  return static_cast<int>(v);
}

float NumStepFloat(float value, unsigned code, float max, float min) { return StepReal(value, code, max, min); }

double NumStepDouble(double value, unsigned code, double max, double min) {
  return StepReal(value, code, max, min);
}

// The longest int text has 11 characters, well within the 32 bytes.
void NumFormatInt(char* out, int value) { std::snprintf(out, 32, "%d", value); }
// Pads to five characters, so 1.5 gets a leading blank, which PlainNumberText accepts when the
// field is read again.
void NumFormatFloat(char* out, double value) { std::snprintf(out, 32, "%5.2f", value); }
void NumFormatSigned(char* out, int value) { std::snprintf(out, 32, "%+d", value); }
