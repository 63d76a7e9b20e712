// The record browser's listing speed, in whole processes with a warm cache:
//   gvx list FOLDER          against  head -q -n 7 FOLDER/*.gvx  (target: at most 2x)
//   the window listing FOLDER with its table filled  against  gvx list FOLDER  (target: at most 2x)
// over 10,000 records of 1024 samples. Each figure is the best of interleaved
// rounds (the round least disturbed by other work on the machine).
// usage: browser_bench [RECORDS] [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "browser/TFAffichage_donnees_sismo.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Records of 1024 samples with counts of a few digits, as a recorder writes them.
void EcritDossier(const fs::path& dossier, int nombre) {
  fs::create_directories(dossier);
  std::string corps;
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 1024; ++i) {
    for (int c = 0; c < 4; ++c) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      if (c) corps += ',';
      corps += std::to_string(static_cast<int64_t>(x % 2001) - 1000);
    }
    corps += "\r\n";
  }
  for (int k = 0; k < nombre; ++k) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "R%05d.gvx", k);
    const std::string tete = "\"uc\",\"\"\r\n\"\",\"" + std::string(nom) + "\",\"\"\r\n7,25,18,14,32," +
                             std::to_string(k) + ",5\r\n0,0,1024,1024\r\n" + std::to_string(20 + k % 500) +
                             ",1000,500,300\r\n237,120,80,95\r\n0.0625\r\n";
    std::FILE* f = std::fopen((dossier / nom).c_str(), "wb");
    if (!f || std::fwrite(tete.data(), 1, tete.size(), f) != tete.size() ||
        std::fwrite(corps.data(), 1, corps.size(), f) != corps.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "browser_bench: cannot write %s\n", (dossier / nom).c_str());
      std::exit(1);
    }
  }
}

// Wall time of one run of the program, its standard output to /dev/null.
double Processus(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "browser_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  const auto fin = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
    std::fprintf(stderr, "browser_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  return std::chrono::duration<double>(fin - debut).count();
}

// The window's listing: from "Update records List" until the last row is in
// the table and the window has painted.
double ListeFenetre(gvx::TFAffichage_donnees_sismo& w, size_t lignesAttendues) {
  bool fin = false;
  const auto lien = QObject::connect(&w, &gvx::TFAffichage_donnees_sismo::ListeTerminee, [&fin] { fin = true; });
  const auto debut = std::chrono::steady_clock::now();
  w.Liste_des_tirsClick();
  while (!fin) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(lien);
  QCoreApplication::processEvents();
  const auto finListe = std::chrono::steady_clock::now();
  if (w.Table().size() != lignesAttendues) {
    std::fprintf(stderr, "browser_bench: the window listed %zu rows, not %zu\n", w.Table().size(), lignesAttendues);
    std::exit(1);
  }
  return std::chrono::duration<double>(finListe - debut).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int nombre = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int tours = argc > 2 ? std::atoi(argv[2]) : 7;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string modele = (fs::temp_directory_path() / "gvx-browser-bench-XXXXXX").string();
  const fs::path racine = ::mkdtemp(modele.data());
  const fs::path dossier = racine / "records";
  std::printf("writing %d records of 1024 samples in %s\n", nombre, dossier.c_str());
  EcritDossier(dossier, nombre);

  std::vector<std::string> head = {"head", "-q", "-n", "7"};
  for (int k = 0; k < nombre; ++k) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "R%05d.gvx", k);
    head.push_back((dossier / nom).string());
  }
  const std::vector<std::string> liste = {GVX_BIN, "list", dossier.string()};

  int argcQt = 1;
  QApplication app(argcQt, argv);
  gvx::TFAffichage_donnees_sismo w;
  w.show();
  w.ChoisitLecteur(dossier.string());

  // Warm the cache and every code path once.
  Processus(head);
  Processus(liste);
  ListeFenetre(w, static_cast<size_t>(nombre) + 1);

  BestRounds best;
  for (int t = 0; t < tours; ++t) {
    best.Keep("head", Processus(head));
    best.Keep("list", Processus(liste));
    best.Keep("window", ListeFenetre(w, static_cast<size_t>(nombre) + 1));
  }
  const double tHead = *best.Of("head"), tListe = *best.Of("list"), tFenetre = *best.Of("window");
  std::printf("best of %d rounds over %d records\n", tours, nombre);
  std::printf("  head -q -n 7          %8.1f ms\n", tHead * 1e3);
  std::printf("  gvx list              %8.1f ms\n", tListe * 1e3);
  std::printf("  window listing        %8.1f ms\n", tFenetre * 1e3);
  std::printf("gvx list / head:        %s (target: at most 2)\n", Decimals(tListe / tHead, 2).c_str());
  std::printf("window / gvx list:      %s (target: at most 2)\n", Decimals(tFenetre / tListe, 2).c_str());

  std::error_code ec;
  fs::remove_all(racine, ec);
  return 0;
}
