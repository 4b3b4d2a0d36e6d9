// The worker threads of the work that runs over every row of a picture
// (compositing, view rendering): as many as the machine has processors, at
// most eight. A job is a count of parts; the workers and the calling thread
// take the parts in turn until all are done, so a job's parts must not
// depend on each other. Each part keeps its work rows to itself.
#pragma once

#include <functional>

constexpr int kWorkPoolMax = 8;

// The threads a job runs on, the calling thread included: the processor
// count limited to kWorkPoolMax and to the limit set, at least 1.
int WorkPoolThreads();

// Limits the threads of later jobs (1 runs every job on its caller); 0 gives
// back the default. For benchmarks and tests.
void WorkPoolSetLimit(int threads);

// Runs part(k) for k = 0 .. count - 1 and returns when every part has ended.
// A job started while another runs (from a part, or from another thread)
// runs its parts on its own caller, one after the other.
void WorkPoolRun(int count, const std::function<void(int)>& part);
