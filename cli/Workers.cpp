#include "cli/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Output.h"
#include "cli/Terminal.h"
#include "common/Conversions.h"
#include "common/TempFile.h"

namespace gvx::cli {

namespace {

// A worker's report on one record: this header, then its standard output and
// its standard error.
struct EnTete {
  uint64_t indice;
  uint64_t tailleSortie;
  uint64_t tailleErreurs;
  int64_t statut;
};

bool EcritTout(int fd, const void* donnees, size_t n) {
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

bool LitTout(int fd, void* donnees, size_t n) {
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
std::string Vide(int fd) {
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
[[noreturn]] void Ouvrier(int ordres, int rapports, const std::function<int(size_t)>& traite) {
  const int sortie = ::memfd_create("gvx-stdout", MFD_CLOEXEC);
  const int erreurs = ::memfd_create("gvx-stderr", MFD_CLOEXEC);
  if (sortie < 0 || erreurs < 0 || ::dup2(sortie, STDOUT_FILENO) < 0 || ::dup2(erreurs, STDERR_FILENO) < 0)
    ::_exit(1);
  uint64_t indice = 0;
  while (LitTout(ordres, &indice, sizeof indice)) {
    int statut = 1;
    try {
      statut = traite(static_cast<size_t>(indice));
    } catch (...) {
    }
    if (std::fflush(stdout) != 0 || std::fflush(stderr) != 0) statut = 1;
    std::clearerr(stdout);
    std::clearerr(stderr);
    const std::string s = Vide(STDOUT_FILENO), e = Vide(STDERR_FILENO);
    const EnTete t{indice, s.size(), e.size(), statut};
    if (!EcritTout(rapports, &t, sizeof t) || !EcritTout(rapports, s.data(), s.size()) ||
        !EcritTout(rapports, e.data(), e.size()))
      ::_exit(1);
  }
  ::_exit(0);
}

// Ctrl-C and the like. In one process the handler removes the temporaries and
// names the records not finished from lines prepared beforehand; with workers
// it only notes the signal and wakes the parent's poll, and the parent stops
// the workers, which remove their own temporaries.
constexpr int kSignaux[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_signal = 0;
int g_reveil = -1;  // write end of the parent's wake-up pipe
std::atomic<const char*> g_nonFinis{nullptr};
std::atomic<const size_t*> g_debuts{nullptr};
std::atomic<size_t> g_nombre{0}, g_courant{0};
// The separator between records run in this process, and whether one wrote.
const char* g_entre = nullptr;
bool g_dejaEcrit = false;

void NommeNonFinis(int) {
  const size_t n = g_nombre.load(), i = g_courant.load();
  const char* texte = g_nonFinis.load();
  const size_t* debuts = g_debuts.load();
  if (i < n && texte && debuts) EcritTout(STDERR_FILENO, texte + debuts[i], debuts[n] - debuts[i]);
}

extern "C" void NoteSignal(int signal) {
  const int e = errno;
  if (g_signal == 0) g_signal = signal;
  if (g_reveil >= 0) (void)!::write(g_reveil, "", 1);
  errno = e;
}

std::string NonFini(const char* commande, const std::string& sujet) {
  return std::string(commande) + ": " + Affichable(sujet) + ": not finished (interrupted)\n";
}

struct Ouvriers {
  pid_t pid = -1;
  int ordres = -1;    // write end: record numbers to do
  int rapports = -1;  // read end: the reports
  std::string recu;   // report bytes not yet parsed
  long enCours = -1;  // the record it works on, -1 when idle
};

void Ferme(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool Demarre(Ouvriers& o, std::vector<Ouvriers>& tous, const std::function<int(size_t)>& traite) {
  int ordres[2], rapports[2];
  if (::pipe2(ordres, O_CLOEXEC) != 0) return false;
  if (::pipe2(rapports, O_CLOEXEC) != 0) {
    ::close(ordres[0]);
    ::close(ordres[1]);
    return false;
  }
  // Nothing buffered may be written twice, once by each process.
  VideSortie();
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
    g_reveil = -1;
    NettoieSurSignal();
    ::sigprocmask(SIG_SETMASK, &avant, nullptr);
    ::close(ordres[1]);
    ::close(rapports[0]);
    // The other workers' pipes: held open here, they would never see their end.
    for (Ouvriers& autre : tous) {
      Ferme(autre.ordres);
      Ferme(autre.rapports);
    }
    Ouvrier(ordres[0], rapports[1], traite);
  }
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
  ::close(ordres[0]);
  ::close(rapports[1]);
  o = Ouvriers{};
  o.pid = pid;
  o.ordres = ordres[1];
  o.rapports = rapports[0];
  return true;
}

// Ends a worker: its pipes closed, its process waited for; its exit status.
int Arrete(Ouvriers& o) {
  Ferme(o.ordres);
  Ferme(o.rapports);
  int w = 0;
  if (o.pid > 0)
    while (::waitpid(o.pid, &w, 0) < 0 && errno == EINTR) {
    }
  o.pid = -1;
  return w;
}

struct Resultat {
  bool fini = false;
  int statut = 0;
  std::string sortie, erreurs;
};

// Takes the complete reports out of what a worker sent; true when one was.
bool LitRapports(Ouvriers& o, std::vector<Resultat>& resultats) {
  bool lu = false;
  EnTete t{};
  while (o.recu.size() >= sizeof t) {
    std::memcpy(&t, o.recu.data(), sizeof t);
    if (o.recu.size() < sizeof t + t.tailleSortie + t.tailleErreurs || t.indice >= resultats.size()) break;
    Resultat& r = resultats[t.indice];
    r.sortie = o.recu.substr(sizeof t, t.tailleSortie);
    r.erreurs = o.recu.substr(sizeof t + t.tailleSortie, t.tailleErreurs);
    r.statut = static_cast<int>(t.statut);
    r.fini = true;
    o.recu.erase(0, sizeof t + t.tailleSortie + t.tailleErreurs);
    o.enCours = -1;
    lu = true;
  }
  return lu;
}

// One record after the other in this process. Each record's standard output
// is flushed before the next starts, so that its text and another record's
// errors never share a line when both streams go to one file.
std::vector<int> EnProcessus(size_t n, const std::function<int(size_t)>& traite,
                             const std::function<std::string(size_t)>& sujet, const char* commande,
                             const char* entre) {
  g_entre = entre;
  g_dejaEcrit = false;
  std::string texte;
  std::vector<size_t> debuts;
  for (size_t i = 0; i < n; ++i) {
    debuts.push_back(texte.size());
    texte += NonFini(commande, sujet(i));
  }
  debuts.push_back(texte.size());
  g_courant.store(0);
  g_nonFinis.store(texte.c_str());
  g_debuts.store(debuts.data());
  g_nombre.store(n);
  NettoieSurSignal(NommeNonFinis);
  std::vector<int> statuts(n, 0);
  for (size_t i = 0; i < n; ++i) {
    g_courant.store(i);
    statuts[i] = traite(i);
    VideSortie();
  }
  g_nombre.store(0);
  g_entre = nullptr;
  NettoieSurSignal();
  g_nonFinis.store(nullptr);
  g_debuts.store(nullptr);
  return statuts;
}

// The parent after a signal: the workers get it too (they remove their
// temporaries and end), what they finished is passed on in order, every
// other record is named, and the process ends with 128 + the signal.
[[noreturn]] void Interrompt(int signal, std::vector<Ouvriers>& ouvriers, std::vector<Resultat>& resultats,
                             size_t suivant, const std::function<std::string(size_t)>& sujet,
                             const char* commande, const char* entre, bool dejaEcrit) {
  for (Ouvriers& o : ouvriers)
    if (o.pid > 0) ::kill(o.pid, signal);
  for (Ouvriers& o : ouvriers) {
    if (o.pid < 0) continue;
    Ferme(o.ordres);
    // A report sent before the signal still counts.
    char tampon[65536];
    ssize_t lu;
    while ((lu = ::read(o.rapports, tampon, sizeof tampon)) > 0 || (lu < 0 && errno == EINTR))
      if (lu > 0) o.recu.append(tampon, static_cast<size_t>(lu));
    LitRapports(o, resultats);
    Arrete(o);
  }
  for (size_t i = suivant; i < resultats.size(); ++i) {
    const Resultat& r = resultats[i];
    if (r.fini) {
      if (!r.sortie.empty() && entre && dejaEcrit) EcritSortie(entre, std::strlen(entre));
      dejaEcrit = dejaEcrit || !r.sortie.empty();
      EcritSortie(r.sortie.data(), r.sortie.size());
      std::fwrite(r.erreurs.data(), 1, r.erreurs.size(), stderr);
    } else {
      std::fputs(NonFini(commande, sujet(i)).c_str(), stderr);
    }
  }
  VideSortie();
  std::fflush(stderr);
  RetireTemporairesEnCours();
  ::_exit(128 + signal);
}

}  // namespace

bool OptionJobs(const std::vector<std::string>& args, size_t& i, int& jobs) {
  const std::string& a = args[i];
  if (a != "-j" && !(a.size() > 2 && a.rfind("-j", 0) == 0)) return false;
  std::string valeur = a.substr(2);
  if (a == "-j") valeur = i + 1 < args.size() ? args[++i] : "";
  int32_t n = 0;
  jobs = TryStrToInt(valeur, n) && n >= 1 ? n : 0;
  return true;
}

int ProcesseursDisponibles() {
  cpu_set_t ensemble;
  if (::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) {
    const int n = CPU_COUNT(&ensemble);
    if (n > 0) return n;
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

std::vector<int> EnParallele(size_t n, int jobs, const std::function<int(size_t)>& traite,
                             const std::function<std::string(size_t)>& sujet, const char* commande,
                             const char* entre) {
  // More workers than records would only cost memory (-j 2147483647 once
  // ran out of it).
  if (jobs > 1 && static_cast<size_t>(jobs) > n) jobs = static_cast<int>(n);
  if (jobs <= 1 || n <= 1) return EnProcessus(n, traite, sujet, commande, entre);
  std::vector<int> statuts(n, 0);

  int reveil[2];
  if (::pipe2(reveil, O_CLOEXEC | O_NONBLOCK) != 0) reveil[0] = reveil[1] = -1;
  g_signal = 0;
  g_reveil = reveil[1];
  struct sigaction note {}, anciennes[std::size(kSignaux)];
  note.sa_handler = NoteSignal;
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  for (size_t k = 0; k < std::size(kSignaux); ++k) {
    ::sigaction(kSignaux[k], nullptr, &anciennes[k]);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (anciennes[k].sa_handler != SIG_IGN) ::sigaction(kSignaux[k], &note, nullptr);
  }

  std::vector<Resultat> resultats(n);
  std::vector<Ouvriers> ouvriers(static_cast<size_t>(jobs));
  size_t prochain = 0;  // the next record to hand out
  size_t suivant = 0;   // the next record whose output is passed on
  bool dejaEcrit = false;  // some record's output has been passed on
  auto echoue = [&](size_t i, const std::string& pourquoi) {
    resultats[i].fini = true;
    resultats[i].statut = 1;
    resultats[i].erreurs += std::string(commande) + ": " + Affichable(sujet(i)) + ": " + pourquoi + "\n";
  };
  while (suivant < n) {
    if (g_signal != 0) Interrompt(g_signal, ouvriers, resultats, suivant, sujet, commande, entre, dejaEcrit);
    // Every idle worker gets the next record; a worker is started when needed.
    for (Ouvriers& o : ouvriers) {
      if (prochain >= n) break;
      if (o.enCours >= 0) continue;
      if (o.pid < 0 && !Demarre(o, ouvriers, traite)) {
        echoue(prochain++, std::string("cannot start a worker process: ") + std::strerror(errno));
        continue;
      }
      const uint64_t indice = prochain;
      if (!EcritTout(o.ordres, &indice, sizeof indice)) {
        Arrete(o);
        continue;  // started afresh on the next turn
      }
      o.enCours = static_cast<long>(prochain++);
    }
    // Once every record is handed out, idle workers are let go.
    if (prochain >= n)
      for (Ouvriers& o : ouvriers)
        if (o.pid > 0 && o.enCours < 0) Arrete(o);

    std::vector<pollfd> attente;
    std::vector<Ouvriers*> qui;
    for (Ouvriers& o : ouvriers)
      if (o.pid > 0 && o.enCours >= 0) {
        attente.push_back({o.rapports, POLLIN, 0});
        qui.push_back(&o);
      }
    if (reveil[0] >= 0) attente.push_back({reveil[0], POLLIN, 0});
    if (!qui.empty() && ::poll(attente.data(), attente.size(), -1) > 0) {
      // A worker that ended on the signal is not a failure of its record.
      if (g_signal != 0) Interrompt(g_signal, ouvriers, resultats, suivant, sujet, commande, entre, dejaEcrit);
      for (size_t k = 0; k < qui.size(); ++k) {
        if (!attente[k].revents) continue;
        Ouvriers& o = *qui[k];
        char tampon[65536];
        const ssize_t lu = ::read(o.rapports, tampon, sizeof tampon);
        if (lu < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (lu <= 0) {
          // The worker ended before its report: say how, for its record.
          const long i = o.enCours;
          const int w = Arrete(o);
          // A worker ends itself with 128 + the signal once its temporaries are gone.
          const int signal = WIFSIGNALED(w) ? WTERMSIG(w)
                             : WIFEXITED(w) && WEXITSTATUS(w) > 128 ? WEXITSTATUS(w) - 128
                                                                    : 0;
          echoue(static_cast<size_t>(i), signal ? "the worker process ended on signal " + std::to_string(signal)
                                                : std::string("the worker process ended early"));
          continue;
        }
        o.recu.append(tampon, static_cast<size_t>(lu));
        LitRapports(o, resultats);
      }
    }
    // Pass on, in order, what the finished records wrote.
    while (suivant < n && resultats[suivant].fini) {
      Resultat& r = resultats[suivant];
      if (!r.sortie.empty() && entre && dejaEcrit) EcritSortie(entre, std::strlen(entre));
      dejaEcrit = dejaEcrit || !r.sortie.empty();
      EcritSortie(r.sortie.data(), r.sortie.size());
      std::fwrite(r.erreurs.data(), 1, r.erreurs.size(), stderr);
      statuts[suivant] = r.statut;
      r = Resultat{true, r.statut, {}, {}};
      ++suivant;
    }
  }
  for (Ouvriers& o : ouvriers)
    if (o.pid > 0) Arrete(o);
  for (size_t k = 0; k < std::size(kSignaux); ++k)
    if (anciennes[k].sa_handler != SIG_IGN) ::sigaction(kSignaux[k], &anciennes[k], nullptr);
  g_reveil = -1;
  for (int fd : reveil)
    if (fd >= 0) ::close(fd);
  return statuts;
}

void EcritEnregistrement(const std::string& texte) {
  if (texte.empty()) return;
  if (g_entre && g_dejaEcrit) std::fputs(g_entre, stdout);
  g_dejaEcrit = true;
  std::fwrite(texte.data(), 1, texte.size(), stdout);
}

}  // namespace gvx::cli
