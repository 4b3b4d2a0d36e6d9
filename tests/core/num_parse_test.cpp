// Reading, clamping and stepping number fields.
#include <gtest/gtest.h>

#include "core/base/num_parse.h"

#include <cfloat>
#include <string>

namespace {

// The bounds are passed maximum first, then minimum. Text without a leading number gives the
// minimum, letters after the digits are ignored, and a number too long for an int ends at the
// maximum instead of wrapping.
TEST(NumReadInt, ClampsTheLeadingInteger) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"", 1},      {"50", 50},   {"999", 100}, {"0", 1},     {"-5", 1},   {"  42", 42},  {"12abc", 12},
      {"abc", 1},   {"-", 1},     {"+7", 7},    {"100", 100}, {"99999999999999999999", 100},
  };
  for (const Case& c : cases) {
    // 33 lies within the bounds but is no expected result, so a value left unwritten would be
    // noticed.
    int value = 33;
    EXPECT_EQ(NumReadInt(c.text, &value, 100, 1), kNumStored) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(NumReadInt, DoubleByteTextKeepsTheValue) {
  int value = 33;
  EXPECT_EQ(NumReadInt("１２", &value, 100, 1), kNumRewrite);
  EXPECT_EQ(value, 33);
}

// Stricter than the integer reader: a sign, letter or exponent spoils the whole text, so "3a"
// gives the minimum 0.5 and not 3.
TEST(NumReadFloat, AcceptsDigitsPointAndBlanksOnly) {
  struct Case {
    const char* text;
    float expected;
  } cases[] = {
      {"", 0.5f},     {"12.5", 12.5f}, {"250", 100.0f}, {"0.1", 0.5f}, {"-3", 0.5f},
      {"3a", 0.5f},   {"+3", 0.5f},    {" 7.25 ", 7.25f}, {".", 0.5f},  {"1e5", 0.5f},
  };
  for (const Case& c : cases) {
    float value = 9.0f;
    EXPECT_EQ(NumReadFloat(c.text, &value, 100.0f, 0.5f), kNumStored) << c.text;
    EXPECT_FLOAT_EQ(value, c.expected) << c.text;
  }
  // A run of digits beyond any float still reads as the bound.
  const std::string digits(60, '9');
  float big = 9.0f;
  EXPECT_EQ(NumReadFloat(digits.c_str(), &big, FLT_MAX, -FLT_MAX), kNumStored);
  EXPECT_EQ(big, FLT_MAX);
  float value = 9.0f;
  EXPECT_EQ(NumReadFloat("表", &value, 100.0f, 0.5f), kNumRewrite);
  EXPECT_FLOAT_EQ(value, 9.0f);
  double d = 1.0;
  EXPECT_EQ(NumReadDouble("2.5", &d, 10.0, 0.0), kNumStored);
  EXPECT_DOUBLE_EQ(d, 2.5);
}

// Half of 255 is 127.5, stored as 127. The result is then held between 10 and 255, so 0 percent
// gives 10.
TEST(NumReadPercent, ScalesThePercentageOfMax) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"50", 127}, {"100", 255}, {"150", 255}, {"0", 10}, {"", 10}, {"-20", 10}};
  for (const Case& c : cases) {
    int value = 0;
    NumReadPercent(c.text, &value, 255, 10);
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

// A low word of 0 steps up and 1 steps down; the other codes tried here leave the value alone
// apart from clamping.
TEST(NumStep, StepsByOneWithinTheRange) {
  struct Case {
    int value;
    unsigned code;
    int expected;
  } cases[] = {
      {5, 0, 6},      {5, 1, 4},  {10, 0, 10},  // up at the maximum stays there
      {1, 1, 1},      {5, 4, 5},  {5, 0x00070000u, 6},  // only the low word counts
      {50, 5, 10},   // out of range values are clamped even without a step
  };
  for (const Case& c : cases) EXPECT_EQ(NumStepInt(c.value, c.code, 10, 1), c.expected) << c.value << " " << c.code;
  // The step is a whole 1 even for fractions, then clamped: 9.5 goes to 10.5 and ends at 10.
  EXPECT_FLOAT_EQ(NumStepFloat(9.5f, 0, 10.0f, 0.0f), 10.0f);
  EXPECT_FLOAT_EQ(NumStepFloat(0.5f, 1, 10.0f, 0.0f), 0.0f);
  EXPECT_DOUBLE_EQ(NumStepDouble(2.0, 0, 10.0, 0.0), 3.0);
}

TEST(NumFormat, CanonicalTexts) {
  char text[32];
  NumFormatInt(text, -12);
  EXPECT_STREQ(text, "-12");
  // The leading blank and the two decimals are part of the expected text.
  NumFormatFloat(text, 3.14159);
  EXPECT_STREQ(text, " 3.14");
  NumFormatSigned(text, 5);
  EXPECT_STREQ(text, "+5");
}

}  // namespace
