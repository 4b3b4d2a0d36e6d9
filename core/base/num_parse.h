// Reading, clamping and stepping the numbers typed into number fields. Pure
// functions over the field's text; the window side is in num_edit.h.
#pragma once

// What a reader decided about a field's text.
enum NumReadResult {
  kNumStored = 1,   // *value holds the new value
  kNumRewrite = 0,  // the text begins with a double-byte character: the field
                    // gets its current value back and the value is kept
};

// Integer field: an empty text, or one without a leading number, stores min;
// otherwise the leading decimal integer, raised to min, lowered to max.
int NumReadInt(const char* text, int* value, int max, int min);

// Single-precision field: an empty text, or one holding any character but the
// digits, the point and the blank (a sign included), stores min; otherwise
// the number, lowered to max, raised to min.
int NumReadFloat(const char* text, float* value, float max, float min);
int NumReadDouble(const char* text, double* value, double max, double min);

// Percentage field: the text is a percentage limited to 0..100; the value is
// percentage x max / 100 truncated, raised to min and lowered to max. An empty
// text stores min.
int NumReadPercent(const char* text, int* value, int max, int min);

// One step of a spin control: +1 for its up arrow (low word of code 0), -1 for
// its down arrow (1), unchanged otherwise; lowered to max, raised to min.
int NumStepInt(int value, unsigned code, int max, int min);
float NumStepFloat(float value, unsigned code, float max, float min);
double NumStepDouble(double value, unsigned code, double max, double min);

// The canonical texts of a field's value ("%d", "%5.2f", "%+d"); buffers of at
// least 32 bytes.
void NumFormatInt(char* out, int value);
void NumFormatFloat(char* out, double value);
void NumFormatSigned(char* out, int value);
