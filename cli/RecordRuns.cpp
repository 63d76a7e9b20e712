// A batch of records run one after the other in this process, and what each
// record writes and keeps for the batch.
#include "cli/RecordRuns.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "cli/Output.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/TempFile.h"

namespace gvx::cli {

namespace runs {

namespace {

// Ctrl-C and the like: the handler removes the temporaries and names the
// records not finished from lines prepared beforehand.
std::atomic<const char*> g_notFinished{nullptr};
std::atomic<const size_t*> g_starts{nullptr};
std::atomic<size_t> g_count{0}, g_current{0};
// The separator between records run in this process, and whether one wrote.
const char* g_between = nullptr;
bool g_wrote = false;

void NameNotFinished(int) {
  const size_t n = g_count.load(), i = g_current.load();
  const char* texte = g_notFinished.load();
  const size_t* debuts = g_starts.load();
  if (i < n && texte && debuts) WriteAll(STDERR_FILENO, texte + debuts[i], debuts[n] - debuts[i]);
}

}  // namespace

std::string& KeptResult() {
  static std::string result;
  return result;
}

bool WriteAll(int fd, const void* donnees, size_t n) {
  const char* p = static_cast<const char*>(donnees);
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

std::string NotFinished(const char* commande, const std::string& sujet) {
  return std::string(commande) + ": " + Printable(sujet) + ": not finished (interrupted)\n";
}

// One record after the other in this process. Each record's standard output
// is flushed before the next starts, so that its text and another record's
// errors never share a line when both streams go to one file.
std::vector<int> RunHere(size_t n, const std::function<int(size_t)>& traite,
                         const std::function<std::string(size_t)>& sujet, const char* commande, const char* entre,
                         std::vector<std::string>* results, ProgressLine* progress) {
  g_between = entre;
  g_wrote = false;
  std::string texte;
  std::vector<size_t> debuts;
  for (size_t i = 0; i < n; ++i) {
    debuts.push_back(texte.size());
    texte += NotFinished(commande, sujet(i));
  }
  debuts.push_back(texte.size());
  g_current.store(0);
  g_notFinished.store(texte.c_str());
  g_starts.store(debuts.data());
  g_count.store(n);
  CleanUpOnSignal(NameNotFinished);
  std::vector<int> statuts(n, 0);
  for (size_t i = 0; i < n; ++i) {
    g_current.store(i);
    KeptResult().clear();
    if (progress) progress->Clear();
    statuts[i] = traite(i);
    if (results) (*results)[i] = KeptResult();
    FlushOutput();
    if (progress) progress->Show(static_cast<int64_t>(i + 1), static_cast<int64_t>(n));
  }
  g_count.store(0);
  g_between = nullptr;
  CleanUpOnSignal();
  g_notFinished.store(nullptr);
  g_starts.store(nullptr);
  return statuts;
}

}  // namespace runs

void KeepRecordResult(const std::string& result) { runs::KeptResult() = result; }

void WriteRecordText(const std::string& texte) {
  if (texte.empty()) return;
  if (runs::g_between && runs::g_wrote) std::fputs(runs::g_between, stdout);
  runs::g_wrote = true;
  std::fwrite(texte.data(), 1, texte.size(), stdout);
}

}  // namespace gvx::cli
