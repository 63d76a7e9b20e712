// How many processors this process may use: the default of -j for the
// worker processes of analyse and check and the threads of simulate.
#include <sched.h>
#include <unistd.h>

#include "cli/Workers.h"

namespace gvx::cli {

int AvailableProcessors() {
  cpu_set_t ensemble;
  if (::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) {
    const int n = CPU_COUNT(&ensemble);
    if (n > 0) return n;
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace gvx::cli
