// gvx info: what the information panel shows for each record.
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/Commands.h"
#include "analyses/PeakLines.h"
#include "analyses/Peaks.h"
#include "cli/CommandLine.h"
#include "cli/Load.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"
#include "records/RecordReaders.h"
#include "views/AfficheInfos.h"

namespace gvx::cli {

namespace {

// Filled by Line().Parse: the two switches set the flags, and every other word is appended to
// chemins in the order given.
struct Options {
  bool json = false;
  bool tolerant = false;  // --lenient
  std::vector<std::string> chemins;
};

// Built once, on the first call, and shared by RunInfo for parsing and for the help text shown
// when no record is given.
const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "info",
      .preamble = "usage: gvx info [--json] [--lenient] RECORD...\n"
                  "\n"
                  "Loads each record as the analysis window does and prints what its\n"
                  "information panel shows: date, hour, the acoustic peak (dB, or kPa for\n"
                  "equipment 120) and the radial, transverse and vertical peaks (mm/s, or mg\n"
                  "for equipment 106, whose motion channels hold accelerations) with their\n"
                  "frequencies, the peak vector sum of the three velocities with its time\n"
                  "(not for equipment 106), and the default time window. Numbers use the decimal\n"
                  "separator of the user's locale.\n"
                  "\n",
      .column = 11,
      .options =
          {
              SwitchRow<Options, &Options::json>("--json", "one JSON object per record and line instead, with the keys\n"
                                                           "file, equipment_number, record_number, sampling_rate, samples,\n"
                                                           "fft_size, frequency_step, velocity_factor, acoustic_factor,\n"
                                                           "date, hour and channels {acoustic, radial, transverse,\n"
                                                           "vertical}, each with peak_counts, peak_frequency_tenths_hz,\n"
                                                           "peak (the physical peak, unrounded) and unit (dB, kPa, mm/s\n"
                                                           "or mg), and peak_vector_sum {mm_s, time_s}: the largest\n"
                                                           "sqrt(R^2 + T^2 + V^2) over the samples the peaks use (null\n"
                                                           "when the motion channels hold accelerations); texts that\n"
                                                           "are not UTF-8 hold replacement\n"
                                                           "characters, and a file name that is not also comes\n"
                                                           "exactly as file_hex (its bytes in hexadecimal)"),
              SwitchRow<Options, &Options::tolerant>("--lenient", "read a record whose header fields do not convert, whose\n"
                                                                  "sampling rate is below 1024, whose sample lines do not\n"
                                                                  "convert or that is cut short as the\n"
                                                                  "window does (default values and zeros), with a line on\n"
                                                                  "standard error naming the fields; without it such a record\n"
                                                                  "is refused"),
              EndRow<Options>("--", "what follows is a record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "Control characters from a record or a file name are shown as \\xNN.\n"
                  "A record that cannot be read is reported on standard error and the others\n"
                  "are still shown; the exit status is then 1.\n",
      .argument = Append<Options, &Options::chemins>,
      .dashIsOption = false};
  return line;
}

// Pads on the left up to `largeur`; a longer text comes back whole, never cut, so one wide value
// shifts the rest of its row. AlignRight("12,3", 8) gives four spaces then "12,3".
std::string AlignRight(const std::string& s, size_t largeur) {
  return s.size() < largeur ? std::string(largeur - s.size(), ' ') + s : s;
}
std::string AlignLeft(const std::string& s, size_t largeur) {
  return s.size() < largeur ? s + std::string(largeur - s.size(), ' ') : s;
}

// The peaks and the vector sum come from calls that take no record, so this block is only right
// while `chemin` is the record just loaded and AfficheInfos has filled `p` from it.
std::string BlocTexte(const std::string& chemin, const TextesPanneau& p) {
  // Columns: name padded to 12, value right-aligned in 8, unit plus " at" padded to 7 (as long as
  // "mm/s at"), frequency right-aligned in 6.
  auto ligneVoie = [](const char* nom, const ChannelPeak& pic) {
    const std::string unite = std::string(pic.unit) + " at";
    return "  " + AlignLeft(nom, 12) + AlignRight(pic.ValueText(), 8) + " " + AlignLeft(unite, 7) + " " +
           AlignRight(pic.HertzText(), 6) + " Hz\n";
  };
  // The path and the date fields come from outside: shown harmless.
  std::string s = Printable(chemin) + "\n";
  s += "  " + AlignLeft("Date", 12) + Printable(p.EdtDate) + "\n";
  s += "  " + AlignLeft("Hour", 12) + Printable(p.EdtHeure) + "\n";
  // The peaks as the panel shows them.
  const PeakLines pics = RecordPeakLines(MmPerSecondPanel);
  s += ligneVoie("Acoustic", pics.acoustic);
  s += ligneVoie("Radial", pics.radial);
  s += ligneVoie("Transverse", pics.transverse);
  s += ligneVoie("Verticale", pics.vertical);
  // The line is left out when RecordVectorSum gives nothing, and its " at ... s" part is left out
  // when the sum has no time.
  if (const auto somme = RecordVectorSum())
    s += "  " + AlignLeft("Vector sum", 12) + AlignRight(VectorSumText(somme->mm_s), 8) + " mm/s" +
         (somme->time ? "    at " + VectorSumTimeText(*somme->time) + " s" : "") + "\n";
  // The default time window, taken as the panel's two texts.
  s += "  " + AlignLeft("Time", 12) + p.EdtTmin + " to " + p.EdtTmax + " s\n";
  return s;
}

// One compact JSON object ending in a newline; ordered_json keeps the keys in the order they are
// set here.
std::string LigneJson(const std::string& chemin, const TextesPanneau& p) {
  auto voie = [](const TableauSignalsismique& v, const ChannelPeak& pic) {
    nlohmann::ordered_json j;
    // The raw peak in counts and its frequency in tenths of Hz, read from the channel array;
    // "peak" beside them is the physical value the panel rounds.
    j["peak_counts"] = ValeurMax(v);
    j["peak_frequency_tenths_hz"] = FrequenceduMax(v);
    j["peak"] = pic.value;
    j["unit"] = pic.unit;
    return j;
  };
  // The peaks as the panel shows them: the acoustic one a level in dB, or kPa for equipment 120.
  const PeakLines pics = RecordPeakLines(MmPerSecondPanel);
  nlohmann::ordered_json j;
  j["file"] = chemin;
  // JSON text is UTF-8: a name that is not keeps its exact bytes here.
  if (!IsUtf8(chemin)) j["file_hex"] = Hexadecimal(chemin);
  j["equipment_number"] = Etat.NumeroAppareil;
  j["record_number"] = Etat.NumeroEnregistrement;
  j["sampling_rate"] = Etat.FrequenceEchantillonnage;
  j["samples"] = Etat.NombreEchantillons;
  j["fft_size"] = Etat.TailleFFT;
  j["frequency_step"] = Etat.PasFrequence;
  j["velocity_factor"] = Etat.CoefVitesse;
  j["acoustic_factor"] = Etat.CoefAcoustique;
  j["date"] = p.EdtDate;
  j["hour"] = p.EdtHeure;
  j["channels"]["acoustic"] = voie(Etat.VoieAcoustique, pics.acoustic);
  j["channels"]["radial"] = voie(Etat.VoieRadiale, pics.radial);
  j["channels"]["transverse"] = voie(Etat.VoieTransverse, pics.transverse);
  j["channels"]["vertical"] = voie(Etat.VoieVerticale, pics.vertical);
  // "peak_vector_sum" is null when there is no sum; "time_s" alone is null when the sum has no
  // time.
  if (const auto somme = RecordVectorSum()) {
    j["peak_vector_sum"]["mm_s"] = somme->mm_s;
    j["peak_vector_sum"]["time_s"] =
        somme->time ? nlohmann::ordered_json(*somme->time) : nlohmann::ordered_json(nullptr);
  } else {
    j["peak_vector_sum"] = nullptr;
  }
  // File names need not be UTF-8: replace what is not rather than fail.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// Loads and prints each record in turn. A failure is reported and the next record is still tried;
// the status is 1 if any record failed, else 0.
int RunInfo(const std::vector<std::string>& args) {
  Options o;
  // A negative parse status becomes exit 0; a positive one is returned as it is.
  if (const int status = Line().Parse(args, o)) return status < 0 ? 0 : status;
  // With no record there is nothing to show: the help goes to standard error with status 2.
  if (o.chemins.empty()) {
    std::fputs(Line().Help().c_str(), stderr);
    return 2;
  }
  const bool json = o.json, tolerant = o.tolerant;
  const std::vector<std::string>& chemins = o.chemins;

  int statut = 0;
  bool premier = true;
  for (const auto& chemin : chemins) {
    try {
      LoadOrThrow(chemin, tolerant, "gvx info");
      TextesPanneau panneau;
      AfficheInfos(panneau);
      // Text blocks are separated by one blank line, none before the first shown. Because premier
      // turns false only after a success, a failed first record does not cause a leading blank
      // line.
      const std::string sortie = json ? LigneJson(chemin, panneau) : (premier ? "" : "\n") + BlocTexte(chemin, panneau);
      std::fwrite(sortie.data(), 1, sortie.size(), stdout);
      premier = false;
    } catch (const std::exception& e) {
      // Flushes what earlier records printed before the message, so the two keep their order when
      // standard output and standard error reach the same place.
      std::fflush(stdout);
      const std::string message = e.what();
      // Every reader error names its file; say which one when something else failed.
      if (message.find(chemin) == std::string::npos)
        Diagnostic("gvx info", chemin + ": " + message);
      else
        Diagnostic("gvx info", message);
      // Remembers the failure and goes on with the next record.
      statut = 1;
    }
  }
  std::fflush(stdout);
  return statut;
}

}  // namespace gvx::cli
