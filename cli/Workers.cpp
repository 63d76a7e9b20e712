#include "cli/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Terminal.h"

namespace gvx::cli {

namespace {

struct Travail {
  pid_t pid = -1;
  int sortie = -1, erreurs = -1;  // read ends of the worker's pipes, -1 once at their end
  std::string texteSortie, texteErreurs;
  bool fini = false;
  int statut = 0;
};

void Ferme(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what is there from one pipe; closes it at its end.
void Lit(int& fd, std::string& texte) {
  char tampon[65536];
  const ssize_t n = ::read(fd, tampon, sizeof tampon);
  if (n > 0) {
    texte.append(tampon, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    Ferme(fd);
  }
}

bool Demarre(Travail& t, size_t i, const std::function<int(size_t)>& traite) {
  int s[2], e[2];
  if (::pipe2(s, O_CLOEXEC) != 0) return false;
  if (::pipe2(e, O_CLOEXEC) != 0) {
    ::close(s[0]);
    ::close(s[1]);
    return false;
  }
  // Nothing buffered may be written twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {s[0], s[1], e[0], e[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    ::dup2(s[1], STDOUT_FILENO);
    ::dup2(e[1], STDERR_FILENO);
    int statut = 1;
    try {
      statut = traite(i);
    } catch (...) {
    }
    const bool ecrit = std::fflush(stdout) == 0 && std::fflush(stderr) == 0;
    ::_exit(ecrit ? statut : 1);
  }
  ::close(s[1]);
  ::close(e[1]);
  t.pid = pid;
  t.sortie = s[0];
  t.erreurs = e[0];
  return true;
}

}  // namespace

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
  std::vector<Travail> travaux(n);
  size_t prochain = 0;   // the next record to start
  size_t suivant = 0;    // the next record whose output is passed on
  size_t actifs = 0;
  while (suivant < n) {
    while (actifs < static_cast<size_t>(jobs) && prochain < n) {
      Travail& t = travaux[prochain];
      if (Demarre(t, prochain, traite)) {
        ++actifs;
      } else {
        t.fini = true;
        t.statut = 1;
        t.texteErreurs = std::string(commande) + ": " + Affichable(sujet(prochain)) +
                         ": cannot start a worker process: " + std::strerror(errno) + "\n";
      }
      ++prochain;
    }
    // Wait for any pipe of the running workers.
    std::vector<pollfd> attente;
    std::vector<std::pair<size_t, int*>> qui;
    for (size_t i = suivant; i < prochain; ++i) {
      Travail& t = travaux[i];
      for (int* fd : {&t.sortie, &t.erreurs})
        if (*fd >= 0) {
          attente.push_back({*fd, POLLIN, 0});
          qui.push_back({i, fd});
        }
    }
    if (!attente.empty() && ::poll(attente.data(), attente.size(), -1) > 0) {
      for (size_t k = 0; k < attente.size(); ++k) {
        if (!attente[k].revents) continue;
        Travail& t = travaux[qui[k].first];
        Lit(*qui[k].second, qui[k].second == &t.sortie ? t.texteSortie : t.texteErreurs);
      }
    }
    // Both pipes at their end: the worker has finished.
    for (size_t i = suivant; i < prochain; ++i) {
      Travail& t = travaux[i];
      if (t.fini || t.pid < 0 || t.sortie >= 0 || t.erreurs >= 0) continue;
      int w = 0;
      while (::waitpid(t.pid, &w, 0) < 0 && errno == EINTR) {
      }
      t.fini = true;
      --actifs;
      if (WIFEXITED(w)) {
        t.statut = WEXITSTATUS(w);
      } else {
        t.statut = 1;
        t.texteErreurs += std::string(commande) + ": " + Affichable(sujet(i)) + ": the worker process ended on signal " +
                          std::to_string(WIFSIGNALED(w) ? WTERMSIG(w) : 0) + "\n";
      }
    }
    // Pass on, in order, what the finished workers wrote.
    while (suivant < n && travaux[suivant].fini) {
      Travail& t = travaux[suivant];
      std::fwrite(t.texteSortie.data(), 1, t.texteSortie.size(), stdout);
      std::fflush(stdout);
      std::fwrite(t.texteErreurs.data(), 1, t.texteErreurs.size(), stderr);
      statuts[suivant] = t.statut;
      t = Travail{};
      t.fini = true;
      ++suivant;
    }
  }
  return statuts;
}

}  // namespace gvx::cli
