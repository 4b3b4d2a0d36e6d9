// A scripted mouse for the drag loops: the button stays down for as many
// cursor reads as the script has positions, and the i-th read gives the
// i-th position, so a loop that reads the cursor once a pass sees one
// position a pass. Keys may be held for the whole script. Installed on the
// program's polling object for the life of the object.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "tools/input/input.h"

struct ScriptPoint {
  int x, y;
};

// One step of a timeline script: the cursor, the mouse buttons held (bits
// 1 left, 2 right, 4 middle) and the keys held, for as many queries of a
// mouse button's state as polls says. A loop that asks for a button once a
// pass sees the step for that many passes; after the last step nothing is
// held and the cursor stays where it was. With keyPolls, queries of the
// step's keys count as polls too, for loops that wait on a key alone.
struct ScriptStep {
  int x, y;
  int buttons = 0;
  std::set<int> keys = {};
  int polls = 4;
  bool keyPolls = false;
};
constexpr int kScriptLeft = 1, kScriptRight = 2;
struct ScriptTimeline {
  std::vector<ScriptStep> steps;
};

class ScriptedInput {
 public:
  explicit ScriptedInput(std::vector<ScriptPoint> points, int button = 0x01, std::set<int> keys = {});
  // A timeline of steps in place of the points.
  explicit ScriptedInput(ScriptTimeline timeline);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  int Reads() const;             // cursor reads so far
  bool Finished() const;         // a timeline ran past its last step
  int MouseRemovals() const;     // mouse messages the loops asked to remove
  std::vector<uint32_t> Waits() const;  // the waits asked for, in milliseconds

 private:
  const InputSeam* m_previous;
};
