// gvx info: what the information panel shows for each record.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/Peaks.h"
#include "cli/Subcommands.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "records/RecordReaders.h"
#include "views/AfficheInfos.h"

namespace gvx::cli {

namespace {

const char* const kAide =
    "usage: gvx info [--json] RECORD...\n"
    "\n"
    "Loads each record as the analysis window does and prints what its\n"
    "information panel shows: date, hour, the acoustic peak (dB, or kPa for\n"
    "equipment 120) and the radial, transverse and vertical peaks (mm/s) with\n"
    "their frequencies, and the default time window. Numbers use the decimal\n"
    "separator of the user's locale.\n"
    "\n"
    "  --json     one JSON object per record and line instead, with the keys\n"
    "             file, equipment_number, record_number, sampling_rate, samples,\n"
    "             fft_size, frequency_step, velocity_factor, acoustic_factor and\n"
    "             channels {acoustic, radial, transverse, vertical}, each with\n"
    "             peak_counts and peak_frequency_tenths_hz\n"
    "  -h, --help this text\n"
    "\n"
    "A record that cannot be read is reported on standard error and the others\n"
    "are still shown; the exit status is then 1.\n";

// The load of the analysis window, flags and view kind included.
void Charge(const std::string& chemin) {
  Etat.SignalCharge = true;
  EffaceCalculs();
  Etat.TypeAffichage = VueSignalBrut;
  InitialisationFichier();
  Etat.CheminEnregistrement = chemin;
  LectureFichierSismique();
  if (Etat.SignalIncorrect) throw Error("\"" + chemin + "\": Incorrect Signal : unable to show the signal");
  Etat.PasFrequence = static_cast<double>(Etat.FrequenceEchantillonnage) / Etat.TailleFFT;
}

std::string Droite(const std::string& s, size_t largeur) {
  return s.size() < largeur ? std::string(largeur - s.size(), ' ') + s : s;
}
std::string Gauche(const std::string& s, size_t largeur) {
  return s.size() < largeur ? s + std::string(largeur - s.size(), ' ') : s;
}

std::string BlocTexte(const std::string& chemin, const TextesPanneau& p) {
  auto ligneVoie = [](const char* nom, const std::string& pic, const std::string& unite,
                      const std::string& frequence) {
    return "  " + Gauche(nom, 12) + Droite(pic, 8) + " " + Gauche(unite, 7) + " " + Droite(frequence, 6) +
           " Hz\n";
  };
  std::string s = chemin + "\n";
  s += "  " + Gauche("Date", 12) + p.EdtDate + "\n";
  s += "  " + Gauche("Hour", 12) + p.EdtHeure + "\n";
  s += ligneVoie("Acoustic", p.EdtAcoustique, p.Label13, p.EdtFacous);
  s += ligneVoie("Radial", p.EdtRadiale, "mm/s at", p.EdtFrad);
  s += ligneVoie("Transverse", p.EdtTransverse, "mm/s at", p.EdtFTrans);
  s += ligneVoie("Verticale", p.EdtVerticale, "mm/s at", p.EdtFvert);
  s += "  " + Gauche("Time", 12) + p.EdtTmin + " to " + p.EdtTmax + " s\n";
  return s;
}

std::string LigneJson(const std::string& chemin) {
  auto voie = [](const TableauSignalsismique& v) {
    nlohmann::ordered_json j;
    j["peak_counts"] = ValeurMax(v);
    j["peak_frequency_tenths_hz"] = FrequenceduMax(v);
    return j;
  };
  nlohmann::ordered_json j;
  j["file"] = chemin;
  j["equipment_number"] = Etat.NumeroAppareil;
  j["record_number"] = Etat.NumeroEnregistrement;
  j["sampling_rate"] = Etat.FrequenceEchantillonnage;
  j["samples"] = Etat.NombreEchantillons;
  j["fft_size"] = Etat.TailleFFT;
  j["frequency_step"] = Etat.PasFrequence;
  j["velocity_factor"] = Etat.CoefVitesse;
  j["acoustic_factor"] = Etat.CoefAcoustique;
  j["channels"]["acoustic"] = voie(Etat.VoieAcoustique);
  j["channels"]["radial"] = voie(Etat.VoieRadiale);
  j["channels"]["transverse"] = voie(Etat.VoieTransverse);
  j["channels"]["vertical"] = voie(Etat.VoieVerticale);
  // File names need not be UTF-8: replace what is not rather than fail.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  bool json = false;
  bool options = true;
  std::vector<std::string> chemins;
  for (const auto& a : args) {
    if (options && (a == "-h" || a == "--help")) {
      std::fputs(kAide, stdout);
      return 0;
    }
    if (options && a == "--json") {
      json = true;
    } else if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "gvx info: unknown option '%s'\n\n%s", a.c_str(), kAide);
      return 2;
    } else {
      chemins.push_back(a);
    }
  }
  if (chemins.empty()) {
    std::fputs(kAide, stderr);
    return 2;
  }

  int statut = 0;
  bool premier = true;
  for (const auto& chemin : chemins) {
    try {
      Charge(chemin);
      std::string sortie;
      if (json) {
        sortie = LigneJson(chemin);
      } else {
        TextesPanneau panneau;
        AfficheInfos(panneau);
        sortie = (premier ? "" : "\n") + BlocTexte(chemin, panneau);
      }
      std::fputs(sortie.c_str(), stdout);
      premier = false;
    } catch (const std::exception& e) {
      std::fflush(stdout);
      const std::string message = e.what();
      // Every reader error names its file; say which one when something else failed.
      if (message.find(chemin) == std::string::npos)
        std::fprintf(stderr, "gvx info: %s: %s\n", chemin.c_str(), message.c_str());
      else
        std::fprintf(stderr, "gvx info: %s\n", message.c_str());
      statut = 1;
    }
  }
  std::fflush(stdout);
  return statut;
}

}  // namespace gvx::cli
