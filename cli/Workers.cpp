#include "cli/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Output.h"
#include "cli/Terminal.h"
#include "common/Conversions.h"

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
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {ordres[0], ordres[1], rapports[0], rapports[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    ::close(ordres[1]);
    ::close(rapports[0]);
    // The other workers' pipes: held open here, they would never see their end.
    for (Ouvriers& autre : tous) {
      Ferme(autre.ordres);
      Ferme(autre.rapports);
    }
    Ouvrier(ordres[0], rapports[1], traite);
  }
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
                             const std::function<std::string(size_t)>& sujet, const char* commande) {
  std::vector<int> statuts(n, 0);
  if (jobs <= 1 || n <= 1) {
    for (size_t i = 0; i < n; ++i) statuts[i] = traite(i);
    return statuts;
  }
  std::vector<Resultat> resultats(n);
  std::vector<Ouvriers> ouvriers(static_cast<size_t>(jobs));
  size_t prochain = 0;  // the next record to hand out
  size_t suivant = 0;   // the next record whose output is passed on
  auto echoue = [&](size_t i, const std::string& pourquoi) {
    resultats[i].fini = true;
    resultats[i].statut = 1;
    resultats[i].erreurs += std::string(commande) + ": " + Affichable(sujet(i)) + ": " + pourquoi + "\n";
  };
  while (suivant < n) {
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
    if (!attente.empty() && ::poll(attente.data(), attente.size(), -1) > 0) {
      for (size_t k = 0; k < attente.size(); ++k) {
        if (!attente[k].revents) continue;
        Ouvriers& o = *qui[k];
        char tampon[65536];
        const ssize_t lu = ::read(o.rapports, tampon, sizeof tampon);
        if (lu < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (lu <= 0) {
          // The worker ended before its report: say how, for its record.
          const long i = o.enCours;
          const int w = Arrete(o);
          echoue(static_cast<size_t>(i), WIFSIGNALED(w) ? "the worker process ended on signal " +
                                                             std::to_string(WTERMSIG(w))
                                                       : std::string("the worker process ended early"));
          continue;
        }
        o.recu.append(tampon, static_cast<size_t>(lu));
        EnTete t{};
        if (o.recu.size() < sizeof t) continue;
        std::memcpy(&t, o.recu.data(), sizeof t);
        if (o.recu.size() < sizeof t + t.tailleSortie + t.tailleErreurs) continue;
        Resultat& r = resultats[t.indice];
        r.sortie = o.recu.substr(sizeof t, t.tailleSortie);
        r.erreurs = o.recu.substr(sizeof t + t.tailleSortie, t.tailleErreurs);
        r.statut = static_cast<int>(t.statut);
        r.fini = true;
        o.recu.erase(0, sizeof t + t.tailleSortie + t.tailleErreurs);
        o.enCours = -1;
      }
    }
    // Pass on, in order, what the finished records wrote.
    while (suivant < n && resultats[suivant].fini) {
      Resultat& r = resultats[suivant];
      EcritSortie(r.sortie.data(), r.sortie.size());
      std::fwrite(r.erreurs.data(), 1, r.erreurs.size(), stderr);
      statuts[suivant] = r.statut;
      r = Resultat{true, r.statut, {}, {}};
      ++suivant;
    }
  }
  for (Ouvriers& o : ouvriers)
    if (o.pid > 0) Arrete(o);
  return statuts;
}

}  // namespace gvx::cli
