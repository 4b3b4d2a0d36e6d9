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

class ScriptedInput {
 public:
  explicit ScriptedInput(std::vector<ScriptPoint> points, int button = 0x01, std::set<int> keys = {});
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  int Reads() const;             // cursor reads so far
  int MouseRemovals() const;     // mouse messages the loops asked to remove
  std::vector<uint32_t> Waits() const;  // the waits asked for, in milliseconds

 private:
  const InputSeam* m_previous;
};
