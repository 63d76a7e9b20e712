// A batch of records run in worker processes (analyse, check): each
// record's output passed on whole and in order, Ctrl-C passed to the workers.
#include "cli/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "cli/Output.h"
#include "cli/ProgressLine.h"
#include "cli/RecordRuns.h"
#include "cli/Terminal.h"
#include "common/TempFile.h"

namespace gvx::cli {

namespace {

using runs::KeptResult;
using runs::NotFinished;
using runs::WriteAll;

// A worker's report on one record: this header, then its standard output,
// its standard error and the result it kept.
struct ReportHeader {
  uint64_t index;
  uint64_t outSize;
  uint64_t errorsSize;
  uint64_t resultSize;
  int64_t status;
};

bool ReadAll(int fd, void* donnees, size_t n) {
  char* p = static_cast<char*>(donnees);
  while (n > 0) {
    const ssize_t k = ::read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// What was written into a memory file since it was emptied; emptied again.
std::string TakeText(int fd) {
  struct stat s {};
  std::string texte;
  if (::fstat(fd, &s) == 0 && s.st_size > 0) {
    texte.resize(static_cast<size_t>(s.st_size));
    const ssize_t k = ::pread(fd, texte.data(), texte.size(), 0);
    texte.resize(k > 0 ? static_cast<size_t>(k) : 0);
  }
  // A file that cannot be emptied would only repeat text in later reports.
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) ::_exit(1);
  return texte;
}

// The worker: takes record numbers from `ordres` until its end, runs each with
// its standard streams in memory files, and reports each on `rapports`. One
// process keeps its statics for all its records, as a run in one process does.
[[noreturn]] void WorkerMain(int ordres, int rapports, const std::function<int(size_t)>& traite) {
  const int sortie = ::memfd_create("gvx-stdout", MFD_CLOEXEC);
  const int erreurs = ::memfd_create("gvx-stderr", MFD_CLOEXEC);
  if (sortie < 0 || erreurs < 0 || ::dup2(sortie, STDOUT_FILENO) < 0 || ::dup2(erreurs, STDERR_FILENO) < 0)
    ::_exit(1);
  uint64_t indice = 0;
  while (ReadAll(ordres, &indice, sizeof indice)) {
    int statut = 1;
    KeptResult().clear();
    try {
      statut = traite(static_cast<size_t>(indice));
    } catch (...) {
    }
    if (std::fflush(stdout) != 0 || std::fflush(stderr) != 0) statut = 1;
    std::clearerr(stdout);
    std::clearerr(stderr);
    const std::string s = TakeText(STDOUT_FILENO), e = TakeText(STDERR_FILENO);
    const ReportHeader t{indice, s.size(), e.size(), KeptResult().size(), statut};
    if (!WriteAll(rapports, &t, sizeof t) || !WriteAll(rapports, s.data(), s.size()) ||
        !WriteAll(rapports, e.data(), e.size()) || !WriteAll(rapports, KeptResult().data(), KeptResult().size()))
      ::_exit(1);
  }
  ::_exit(0);
}

// Ctrl-C and the like: the handler only notes the signal and wakes the
// parent's poll, and the parent stops the workers, which remove their own
// temporaries.
constexpr int kSignaux[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_signal = 0;
int g_wake = -1;  // write end of the parent's wake-up pipe

extern "C" void NoteSignal(int signal) {
  const int e = errno;
  if (g_signal == 0) g_signal = signal;
  if (g_wake >= 0) (void)!::write(g_wake, "", 1);
  errno = e;
}

// One worker process, as the parent sees it.
struct Worker {
  pid_t pid = -1;
  int orders = -1;       // write end: record numbers to do
  int reports = -1;      // read end: the reports
  std::string received;  // report bytes not yet parsed
  long current = -1;     // the record it works on, -1 when idle
};

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool StartWorker(Worker& o, std::vector<Worker>& tous, const std::function<int(size_t)>& traite) {
  int ordres[2], rapports[2];
  if (::pipe2(ordres, O_CLOEXEC) != 0) return false;
  if (::pipe2(rapports, O_CLOEXEC) != 0) {
    ::close(ordres[0]);
    ::close(ordres[1]);
    return false;
  }
  // Nothing buffered may be written twice, once by each process.
  FlushOutput();
  std::fflush(stderr);
  // A signal before the worker has its own handler waits for it.
  sigset_t signaux, avant;
  sigemptyset(&signaux);
  for (int s : kSignaux) sigaddset(&signaux, s);
  ::sigprocmask(SIG_BLOCK, &signaux, &avant);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::sigprocmask(SIG_SETMASK, &avant, nullptr);
    for (int fd : {ordres[0], ordres[1], rapports[0], rapports[1]}) ::close(fd);
    errno = e;
    return false;
  }
  if (pid == 0) {
    g_wake = -1;
    CleanUpOnSignal();
    ::sigprocmask(SIG_SETMASK, &avant, nullptr);
    ::close(ordres[1]);
    ::close(rapports[0]);
    // The other workers' pipes: held open here, they would never see their end.
    for (Worker& autre : tous) {
      CloseFd(autre.orders);
      CloseFd(autre.reports);
    }
    WorkerMain(ordres[0], rapports[1], traite);
  }
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
  ::close(ordres[0]);
  ::close(rapports[1]);
  o = Worker{};
  o.pid = pid;
  o.orders = ordres[1];
  o.reports = rapports[0];
  return true;
}

// Ends a worker: its pipes closed, its process waited for; its exit status.
int StopWorker(Worker& o) {
  CloseFd(o.orders);
  CloseFd(o.reports);
  int w = 0;
  if (o.pid > 0)
    while (::waitpid(o.pid, &w, 0) < 0 && errno == EINTR) {
    }
  o.pid = -1;
  return w;
}

struct Result {
  bool done = false;
  int status = 0;
  std::string out, errors, kept;
};

// Takes the complete reports out of what a worker sent; true when one was.
bool TakeReports(Worker& o, std::vector<Result>& resultats) {
  bool lu = false;
  ReportHeader t{};
  while (o.received.size() >= sizeof t) {
    std::memcpy(&t, o.received.data(), sizeof t);
    const size_t size = sizeof t + t.outSize + t.errorsSize + t.resultSize;
    if (o.received.size() < size || t.index >= resultats.size()) break;
    Result& r = resultats[t.index];
    r.out = o.received.substr(sizeof t, t.outSize);
    r.errors = o.received.substr(sizeof t + t.outSize, t.errorsSize);
    r.kept = o.received.substr(sizeof t + t.outSize + t.errorsSize, t.resultSize);
    r.status = static_cast<int>(t.status);
    r.done = true;
    o.received.erase(0, size);
    o.current = -1;
    lu = true;
  }
  return lu;
}

// A batch in worker processes, as the parent keeps it.
struct Batch {
  size_t n;
  const std::function<int(size_t)>& run;
  const std::function<std::string(size_t)>& subject;
  const char* command;
  const char* between;
  std::vector<Result> results;
  std::vector<Worker> workers;
  std::vector<int> statuses;
  std::vector<std::string>* kept;  // each record's result, when the caller wants them
  ProgressLine* progress;          // the line telling how far the batch has gone, when wanted
  size_t next = 0;         // the next record to hand out
  size_t passed = 0;       // the next record whose output is passed on
  bool wrote = false;      // some record's output has been passed on
  int wake[2] = {-1, -1};  // the signal handler's wake-up pipe
  struct sigaction old[std::size(kSignaux)] = {};
};

// Start: Ctrl-C and the like are only noted, and wake the parent's poll.
void CatchSignals(Batch& b) {
  if (::pipe2(b.wake, O_CLOEXEC | O_NONBLOCK) != 0) b.wake[0] = b.wake[1] = -1;
  g_signal = 0;
  g_wake = b.wake[1];
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  for (size_t k = 0; k < std::size(kSignaux); ++k) {
    ::sigaction(kSignaux[k], nullptr, &b.old[k]);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (b.old[k].sa_handler != SIG_IGN) ::sigaction(kSignaux[k], &note, nullptr);
  }
}

// The end: the workers let go, the caller's handlers back.
void ReleaseSignals(Batch& b) {
  for (Worker& w : b.workers)
    if (w.pid > 0) StopWorker(w);
  for (size_t k = 0; k < std::size(kSignaux); ++k)
    if (b.old[k].sa_handler != SIG_IGN) ::sigaction(kSignaux[k], &b.old[k], nullptr);
  g_wake = -1;
  for (int fd : b.wake)
    if (fd >= 0) ::close(fd);
}

void Fail(Batch& b, size_t i, const std::string& why) {
  b.results[i].done = true;
  b.results[i].status = 1;
  b.results[i].errors += std::string(b.command) + ": " + Printable(b.subject(i)) + ": " + why + "\n";
}

// One finished record's output, after the separator when an earlier record
// wrote something, and its errors.
void WriteResult(Batch& b, const Result& r) {
  if (b.progress && (!r.out.empty() || !r.errors.empty())) b.progress->Clear();
  if (!r.out.empty() && b.between && b.wrote) WriteOutput(b.between, std::strlen(b.between));
  b.wrote = b.wrote || !r.out.empty();
  WriteOutput(r.out.data(), r.out.size());
  std::fwrite(r.errors.data(), 1, r.errors.size(), stderr);
}

// The parent after a signal: the workers get it too (they remove their
// temporaries and end), what they finished is passed on in order, every
// other record is named, and the process ends with 128 + the signal.
[[noreturn]] void Interrupt(Batch& b, int signal) {
  for (Worker& w : b.workers)
    if (w.pid > 0) ::kill(w.pid, signal);
  for (Worker& w : b.workers) {
    if (w.pid < 0) continue;
    CloseFd(w.orders);
    // A report sent before the signal still counts.
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(w.reports, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0) w.received.append(buffer, static_cast<size_t>(got));
    TakeReports(w, b.results);
    StopWorker(w);
  }
  for (size_t i = b.passed; i < b.n; ++i) {
    if (b.results[i].done)
      WriteResult(b, b.results[i]);
    else
      std::fputs(NotFinished(b.command, b.subject(i)).c_str(), stderr);
  }
  FlushOutput();
  std::fflush(stderr);
  RemoveOpenTemporaries();
  ::_exit(128 + signal);
}

// Hand out: every idle worker gets the next record, a worker started when
// needed; once every record is handed out, idle workers are let go.
void HandOut(Batch& b) {
  for (Worker& w : b.workers) {
    if (b.next >= b.n) break;
    if (w.current >= 0) continue;
    if (w.pid < 0 && !StartWorker(w, b.workers, b.run)) {
      Fail(b, b.next++, std::string("cannot start a worker process: ") + std::strerror(errno));
      continue;
    }
    const uint64_t i = b.next;
    if (!WriteAll(w.orders, &i, sizeof i)) {
      StopWorker(w);
      continue;  // started afresh on the next turn
    }
    w.current = static_cast<long>(b.next++);
  }
  if (b.next >= b.n)
    for (Worker& w : b.workers)
      if (w.pid > 0 && w.current < 0) StopWorker(w);
}

// Receive: waits for the busy workers' reports, or a signal, and takes what
// arrived; a worker that ended before its report fails its record.
void Receive(Batch& b) {
  std::vector<pollfd> waits;
  std::vector<Worker*> who;
  for (Worker& w : b.workers)
    if (w.pid > 0 && w.current >= 0) {
      waits.push_back({w.reports, POLLIN, 0});
      who.push_back(&w);
    }
  if (b.wake[0] >= 0) waits.push_back({b.wake[0], POLLIN, 0});
  if (who.empty() || ::poll(waits.data(), waits.size(), -1) <= 0) return;
  // A worker that ended on the signal is not a failure of its record.
  if (g_signal != 0) Interrupt(b, g_signal);
  for (size_t k = 0; k < who.size(); ++k) {
    if (!waits[k].revents) continue;
    Worker& w = *who[k];
    char buffer[65536];
    const ssize_t got = ::read(w.reports, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // The worker ended before its report: say how, for its record.
      const long i = w.current;
      const int status = StopWorker(w);
      // A worker ends itself with 128 + the signal once its temporaries are gone.
      const int signal = WIFSIGNALED(status)                                  ? WTERMSIG(status)
                         : WIFEXITED(status) && WEXITSTATUS(status) > 128 ? WEXITSTATUS(status) - 128
                                                                              : 0;
      Fail(b, static_cast<size_t>(i), signal ? "the worker process ended on signal " + std::to_string(signal)
                                             : std::string("the worker process ended early"));
      continue;
    }
    w.received.append(buffer, static_cast<size_t>(got));
    TakeReports(w, b.results);
  }
}

// Pass on: in order, what the finished records wrote.
void PassOn(Batch& b) {
  while (b.passed < b.n && b.results[b.passed].done) {
    Result& r = b.results[b.passed];
    WriteResult(b, r);
    b.statuses[b.passed] = r.status;
    if (b.kept) (*b.kept)[b.passed] = std::move(r.kept);
    r = Result{true, r.status, {}, {}, {}};
    ++b.passed;
    if (b.progress) b.progress->Show(static_cast<int64_t>(b.passed), static_cast<int64_t>(b.n));
  }
}

}  // namespace

std::vector<int> RunInWorkers(size_t n, int jobs, const std::function<int(size_t)>& traite,
                              const std::function<std::string(size_t)>& sujet, const char* commande,
                              const char* entre, std::vector<std::string>* results, ProgressLine* progress) {
  if (results) results->assign(n, std::string());
  // More workers than records would only cost memory (-j 2147483647 once
  // ran out of it).
  if (jobs > 1 && static_cast<size_t>(jobs) > n) jobs = static_cast<int>(n);
  if (jobs <= 1 || n <= 1) return runs::RunHere(n, traite, sujet, commande, entre, results, progress);
  Batch b{n,
          traite,
          sujet,
          commande,
          entre,
          std::vector<Result>(n),
          std::vector<Worker>(static_cast<size_t>(jobs)),
          std::vector<int>(n, 0),
          results,
          progress};
  CatchSignals(b);
  while (b.passed < n) {
    if (g_signal != 0) Interrupt(b, g_signal);
    HandOut(b);
    Receive(b);
    PassOn(b);
  }
  ReleaseSignals(b);
  return b.statuses;
}

}  // namespace gvx::cli
