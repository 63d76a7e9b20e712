// gvx analyse: the analysis window's commands on each record, headless.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "cli/Paths.h"
#include "cli/Subcommands.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"

// Bounds of the program's zero-initialised statics, set by the linker.
extern "C" char __bss_start, _end;

namespace gvx::cli {

namespace {

const char* const kAide =
    "usage: gvx analyse [options] RECORD...\n"
    "\n"
    "Loads each record as the analysis window does, then runs the commands in\n"
    "the order their options are given. Files are written next to the record,\n"
    "named after it (tir12.gvx gives tir12FFT.csv, tir12pondere.gvx, ...).\n"
    "\n"
    "  --zero              \"Setting Zero\": remove each channel's offset\n"
    "  --spectrum          \"Frecuency Analysis\": the four spectra into FFT.csv\n"
    "                      (decimal separator of the user's locale)\n"
    "  --weighting         \"Weighting\": the regulatory weighting, pondere.gvx\n"
    "  --filter LOW HIGH   \"Filter Signal\" between LOW and HIGH Hz (whole numbers),\n"
    "                      filtreLOWHIGHHz.gvx\n"
    "  --displacement      \"Displacement\": deplacement.gvx\n"
    "  --acceleration      \"Acceleration\": acceleration.gvx\n"
    "  --simulate SEQUENCE \"Signal Simulation\" with the firing-sequence file\n"
    "                      SEQUENCE (read once, before the first record), simule.gvx\n"
    "  --vf                \"Velocity Frecuency Curve\": the half-period points on\n"
    "                      standard output as CSV, one block per record with the\n"
    "                      header channel,frequency_hz,velocity_mm_s, rows radial,\n"
    "                      then transverse, then vertical\n"
    "  --all               --spectrum --weighting --filter 1 30 --displacement\n"
    "                      --acceleration, and the simulation when --simulate is given\n"
    "  --out DIR           write the files into the folder DIR instead\n"
    "  -h, --help          this text\n"
    "\n"
    "A command that fails is reported on standard error, the rest of that record\n"
    "is skipped and the other records are still analysed; the exit status is\n"
    "then 1. A firing sequence that cannot be read stops before any record.\n"
    "Bad usage gives the status 2.\n";

enum class Etape { Zero, Spectre, Ponderation, Filtre, Deplacement, Acceleration, Simulation, VitesseFrequence };

struct Commande {
  Etape etape;
  std::string bas, haut;     // --filter only
  bool siSequence = false;   // the simulation of --all: only with --simulate
};

struct Options {
  std::vector<Commande> commandes;
  std::vector<std::string> enregistrements;
  std::optional<std::string> sequence;
  std::optional<std::string> sortie;
};

// Bad usage: the reason and the help on standard error, status 2.
int Usage(const std::string& message) {
  std::fprintf(stderr, "gvx analyse: %s\n\n%s", message.c_str(), kAide);
  return 2;
}

// Returns 0 when the options are usable, else the exit status (help: -1).
int Analyse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto valeur = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kAide, stdout);
      return -1;
    } else if (a == "--zero") {
      o.commandes.push_back({Etape::Zero, {}, {}});
    } else if (a == "--spectrum") {
      o.commandes.push_back({Etape::Spectre, {}, {}});
    } else if (a == "--weighting") {
      o.commandes.push_back({Etape::Ponderation, {}, {}});
    } else if (a == "--filter") {
      if (i + 2 >= args.size()) return Usage("--filter needs LOW and HIGH");
      o.commandes.push_back({Etape::Filtre, args[i + 1], args[i + 2]});
      i += 2;
    } else if (a == "--displacement") {
      o.commandes.push_back({Etape::Deplacement, {}, {}});
    } else if (a == "--acceleration") {
      o.commandes.push_back({Etape::Acceleration, {}, {}});
    } else if (a == "--simulate") {
      const auto v = valeur();
      if (!v) return Usage("--simulate needs a firing-sequence file");
      if (o.sequence && *o.sequence != *v) return Usage("--simulate takes one firing sequence");
      o.sequence = *v;
      o.commandes.push_back({Etape::Simulation, {}, {}});
    } else if (a == "--vf") {
      o.commandes.push_back({Etape::VitesseFrequence, {}, {}});
    } else if (a == "--all") {
      for (Etape e : {Etape::Spectre, Etape::Ponderation, Etape::Filtre, Etape::Deplacement, Etape::Acceleration})
        o.commandes.push_back({e, e == Etape::Filtre ? "1" : "", e == Etape::Filtre ? "30" : ""});
      o.commandes.push_back({Etape::Simulation, {}, {}, true});
    } else if (a == "--out") {
      const auto v = valeur();
      if (!v) return Usage("--out needs a folder");
      o.sortie = *v;
    } else if (a == "--") {
      o.enregistrements.insert(o.enregistrements.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else {
      o.enregistrements.push_back(a);
    }
  }
  if (!o.sequence) std::erase_if(o.commandes, [](const Commande& c) { return c.siSequence; });
  if (o.enregistrements.empty()) return Usage("no record given");
  if (o.sortie) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*o.sortie, ec)) return Usage("'" + *o.sortie + "' is not a folder");
  }
  return 0;
}

// Makes [debut, fin) resident in one call, pages rounded inwards. A whole
// run writes nearly all of the analysis state's channels and spectra: one
// populate call costs a fraction of the thousands of single page faults it
// replaces (each costly, above all on virtual machines). Older kernels
// without MADV_POPULATE_WRITE ignore the request.
void Peuple(const void* debut, const void* fin) {
  constexpr uintptr_t kPage = 4096;
  const uintptr_t a = (reinterpret_cast<uintptr_t>(debut) + kPage - 1) & ~(kPage - 1);
  const uintptr_t b = reinterpret_cast<uintptr_t>(fin) & ~(kPage - 1);
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
  if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
}

// The weighting curves and masks are left out: only their low bins are ever written.
void PreparePages() {
  Peuple(&__bss_start, &Etat.CoefPonderationSismique);
  Peuple(&Etat.MasqueSimulation + 1, &_end);
}

// The three half-period tables as CSV lines.
std::string TablesVitesseFrequence() {
  std::string s = "channel,frequency_hz,velocity_mm_s\n";
  const struct {
    const char* nom;
    const TableauCourbeVitesseFrequence* table;
  } voies[] = {{"radial", &Etat.CourbeVFRadiale},
               {"transverse", &Etat.CourbeVFTransverse},
               {"vertical", &Etat.CourbeVFVerticale}};
  for (const auto& v : voies) {
    for (const auto& [frequence, vitesse] : *v.table) {
      if (frequence == 0) break;
      s += v.nom;
      s += ',';
      s += ShortestDouble(frequence);
      s += ',';
      s += ShortestDouble(vitesse);
      s += '\n';
    }
  }
  return s;
}

void Erreur(const std::string& sujet, const std::string& message) {
  std::fprintf(stderr, "gvx analyse: %s: %s\n", sujet.c_str(), message.c_str());
}

// Runs the commands on one record; false when one failed.
bool Traite(const std::string& enregistrement, const Options& o) {
  TextesPanneau panneau;
  bool refus = false;
  ContexteCommande ctx{panneau,
                       [&](const std::string& m) {
                         Erreur(enregistrement, m);
                         refus = true;
                       },
                       [] {}, [](int32_t) {}};
  try {
    ChargeEnregistrement(ctx, Absolu(enregistrement));
    for (const Commande& c : o.commandes) {
      if (refus) break;
      switch (c.etape) {
        case Etape::Zero: Recalagezero1Click(ctx); break;
        case Etape::Spectre: FFTClick(ctx); break;
        case Etape::Ponderation: PonderationClick(ctx); break;
        case Etape::Filtre:
          panneau.EdtFinf = c.bas;
          panneau.EdtFsup = c.haut;
          FiltreClick(ctx);
          break;
        case Etape::Deplacement: DeplacementClick(ctx); break;
        case Etape::Acceleration: AccelerationClick(ctx); break;
        case Etape::Simulation: SimulationdusignalClick(ctx); break;
        case Etape::VitesseFrequence: {
          CourbeVitesseFrequenceMenuClick(ctx);
          const std::string csv = TablesVitesseFrequence();
          std::fwrite(csv.data(), 1, csv.size(), stdout);
          break;
        }
      }
    }
  } catch (const std::exception& e) {
    Erreur(enregistrement, e.what());
    return false;
  }
  return !refus;
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& args) {
  Options o;
  const int usage = Analyse(args, o);
  if (usage != 0) return usage < 0 ? 0 : usage;
  PreparePages();
  DefinitRepertoireSortie(o.sortie ? Absolu(*o.sortie) : std::string());
  if (o.sequence) {
    TextesPanneau panneau;
    ContexteCommande ctx{panneau, [](const std::string&) {}, [] {}, [](int32_t) {}};
    try {
      Squencedetir1Click(ctx, Absolu(*o.sequence));
    } catch (const std::exception& e) {
      Erreur(*o.sequence, e.what());
      return 1;
    }
  }
  bool ok = true;
  for (const std::string& r : o.enregistrements) ok = Traite(r, o) && ok;
  if (std::fflush(stdout) != 0) {
    std::fputs("gvx analyse: cannot write to standard output\n", stderr);
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace gvx::cli
