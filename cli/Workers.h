#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace gvx::cli {

class ProgressLine;

// The number of processors this process may run on.
int AvailableProcessors();

// Runs traite(i) for i = 0 .. n-1 in `jobs` worker processes, each taking
// the next i when it is done with one: the analysis state is one per process.
// What traite(i) writes to standard output and standard error is passed on
// whole and in the order of i, each record's output kept together. Returns
// each exit status; a record whose worker could not start or ended on a
// signal gives 1, after a line on standard error naming `sujet(i)`. With
// jobs <= 1 or n <= 1, traite runs in this process, one i after the other.
// `entre`, when given, is written between two records' outputs that are both
// not empty (a record that printed nothing leaves no blank line): traite
// writes its text through WriteRecordText for that.
// `results`, when given, gets each record's result kept by KeepRecordResult
// (empty for a record that kept none or whose worker failed), so that the
// parent can sum up the records whatever the number of workers.
// `progress`, when given, tells how many records are done, and is taken away
// while a record's output is written.
std::vector<int> RunInWorkers(size_t n, int jobs, const std::function<int(size_t)>& traite,
                              const std::function<std::string(size_t)>& sujet, const char* commande,
                              const char* entre = nullptr, std::vector<std::string>* results = nullptr,
                              ProgressLine* progress = nullptr);

// A few bytes of the record traite runs now for the parent, beside its exit
// status (the last call for a record wins).
void KeepRecordResult(const std::string& result);

// One record's text to standard output, after RunInWorkers's `entre` when an
// earlier record of this process wrote something (in a worker, the parent
// puts it in instead).
void WriteRecordText(const std::string& texte);

}  // namespace gvx::cli
