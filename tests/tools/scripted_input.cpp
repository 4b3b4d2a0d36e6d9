/*
 * Answers the input polling from one file-wide script, which each ScriptedInput replaces on
 * construction. Cursor reads drive it: they advance the position and, once the points run out,
 * release the button.
 */
#include "tests/tools/scripted_input.h"

namespace {

struct Script {
  std::vector<ScriptPoint> points;
  int button = 0x01;
  std::set<int> keys;
  int reads = 0;
  int removals = 0;
  uint32_t clock = 0;
  std::vector<uint32_t> waits;
} g_script;

int Swapped() { return 0; }

// With two points the button is down until the second cursor read, then up. A loop that polls it
// without reading the cursor never sees the release.
short KeyState(int key) {
  const bool held = key == g_script.button ? g_script.reads < static_cast<int>(g_script.points.size())
                                           : g_script.keys.count(key) != 0;
  return held ? static_cast<short>(0x8000) : 0;
}

void Cursor(int* x, int* y) {
  const int n = static_cast<int>(g_script.points.size());
  // Reads past the end repeat the last point; an empty script gives (0, 0).
  const ScriptPoint p = n == 0 ? ScriptPoint{0, 0} : g_script.points[g_script.reads < n ? g_script.reads : n - 1];
  ++g_script.reads;
  *x = p.x;
  *y = p.y;
}

void Pump() {}
int RemoveMouse() {
  ++g_script.removals;
  return 0;
}
uint32_t Tick() { return g_script.clock; }
// Advances the scripted clock instead of waiting, so Tick moves only through these calls.
void Sleep(uint32_t ms) {
  g_script.waits.push_back(ms);
  g_script.clock += ms;
}

const InputSeam kScripted = {Swapped, KeyState, Cursor, Pump, RemoveMouse, Tick, Sleep};

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptPoint> points, int button, std::set<int> keys) {
  g_script = Script();
  g_script.points = std::move(points);
  g_script.button = button;
  g_script.keys = std::move(keys);
  m_previous = g_Input.SetSeam(&kScripted);
}

ScriptedInput::~ScriptedInput() { g_Input.SetSeam(m_previous); }

int ScriptedInput::Reads() const { return g_script.reads; }
int ScriptedInput::MouseRemovals() const { return g_script.removals; }
std::vector<uint32_t> ScriptedInput::Waits() const { return g_script.waits; }
