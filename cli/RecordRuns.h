#pragma once
// What the two ways of running a batch of records share: one after the other
// in this process (RecordRuns.cpp), or in worker processes
// (WorkerProcesses.cpp).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace gvx::cli {
class ProgressLine;
}

namespace gvx::cli::runs {

// All of `n` bytes to `fd`, or false.
bool WriteAll(int fd, const void* donnees, size_t n);

// The line naming a record that an interruption left unfinished.
std::string NotFinished(const char* commande, const std::string& sujet);

// The result the record being run kept (KeepRecordResult).
std::string& KeptResult();

// RunInWorkers with one process: the records one after the other, here.
std::vector<int> RunHere(size_t n, const std::function<int(size_t)>& traite,
                         const std::function<std::string(size_t)>& sujet, const char* commande, const char* entre,
                         std::vector<std::string>* results, ProgressLine* progress = nullptr);

}  // namespace gvx::cli::runs
