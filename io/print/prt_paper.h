// The sticker sheets of the sticker print: a table of 100 sheets and the one
// chosen, and the reader of the sheet list "sprint.par" of the program
// folder. Nothing fills the table at run time yet, so every sheet is empty
// and the sticker print lays out no label.
#pragma once

#include "io/print/prt_page.h"

extern PrtPaper g_PrtPapers[kPrtPaperMax];
extern int g_PrtPaperChosen;  // index into the table

// Labels across and rows of a sheet are kept within this.
constexpr int kPrtPaperMaxLabels = 100;

// Reads a sheet list into the table after emptying every name: records of
// six lines, a line beginning with "paper" (lines before it skipped), the
// name (at most 99 bytes, cut at a character boundary), "%d %d" labels
// across and rows, then "%f %f" for the margins, the label size and the
// pitch in millimetres. A line that does not hold its numbers leaves them 0;
// counts are kept within 0..kPrtPaperMaxLabels and sizes that are not finite
// become 0. Stops at the end of the file or after 100 sheets. Returns the
// number of sheets read; a missing file leaves the table empty and gives 0.
int PrtReadPaperList(const char* path, PrtPaper* table);
// The same for "%ssprint.par" of the program folder into g_PrtPapers.
int PrtLoadPaperList(const char* programFolder);
