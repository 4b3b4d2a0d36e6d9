// The exception watch against a stand-in program: a fault that Wine
// swallows in the program's window procedure, or in a library function that
// the procedure called without a handler, is seen with the procedure on its
// stack; a fault that the system probes for and handles itself is not.
#include "exception_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "tests/rig/test_folder.h"

namespace {

TEST(ExceptionWatch, SeesTheFaultsWineSwallowsButNotTheSystemsOwnProbes) {
  struct Case {
    const char* mode;
    bool seen;
  };
  const Case cases[] = {{"callback", true}, {"library", true}, {"probe", false}};
  TestFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> faults;
    {
      ExceptionWatch watch;
      HANDLE process =
          watch.Start(FAULT_STUB_EXE, std::string("\"") + FAULT_STUB_EXE + "\" " + c.mode, folder.Path());
      ASSERT_NE(process, nullptr);
      // The stand-in lives on past its fault, as Wine swallows it.
      EXPECT_EQ(WaitExit(process), 0);
      CloseHandle(process);
      faults = watch.Faults();
    }
    std::string all;
    for (const std::string& fault : faults) all += "\n" + fault;
    if (!c.seen) {
      EXPECT_TRUE(faults.empty()) << all;
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << all;
    EXPECT_NE(faults[0].find("fault c0000005 (writing 00000010)"), std::string::npos) << all;
    EXPECT_NE(faults[0].find("FaultingProc"), std::string::npos) << all;
  }
}

}  // namespace
