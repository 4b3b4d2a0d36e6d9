// Keeps the text settings of the run for one test and puts them back
// afterwards. A fresh guard starts the test from the start values (both
// faces "Gothic UI", the text "Lumivo") with empty font tables, and frees
// the tables the test makes; otherwise the run's tables stay in use.
#pragma once

#include "core/model/text_set.h"

class TextSetGuard {
 public:
  explicit TextSetGuard(bool fresh);
  ~TextSetGuard();
  TextSetGuard(const TextSetGuard&) = delete;
  TextSetGuard& operator=(const TextSetGuard&) = delete;

 private:
  c_TextSet m_saved;
  bool m_fresh;
};
