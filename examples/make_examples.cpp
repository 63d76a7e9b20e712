// Writes the example records and the firing sequence of examples/ into a folder.
// Every value comes from basic arithmetic (own sine, exponential and random
// generator, no library maths), so the files are the same byte for byte on
// every machine that has IEEE doubles.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Conversions.h"
#include "common/Round.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, well mixed, fully specified.
struct Aleatoire {
  uint64_t etat;
  uint64_t Suivant() {
    uint64_t z = (etat += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniforme() { return static_cast<double>(Suivant() >> 11) * (1.0 / 9007199254740992.0); }
  double Entre(double a, double b) { return a + (b - a) * Uniforme(); }
  // Roughly normal, unit variance (sum of four uniforms).
  double Bruit() {
    return (Uniforme() + Uniforme() + Uniforme() + Uniforme() - 2.0) * 1.7320508075688772;
  }
};

// Sine by reduction to [-pi, pi] and a Taylor series (error far below a count).
double Sinus(double x) {
  const double tour = 2.0 * kPi;
  const double n = static_cast<double>(static_cast<int64_t>(x / tour));
  x -= n * tour;
  if (x > kPi) x -= tour;
  if (x < -kPi) x += tour;
  const double x2 = x * x;
  double terme = x, somme = x;
  for (int k = 1; k < 14; ++k) {
    terme = -terme * x2 / static_cast<double>((2 * k) * (2 * k + 1));
    somme += terme;
  }
  return somme;
}

// exp(x) for x <= 0: halve until small, Taylor series, square back.
double Exponentielle(double x) {
  if (x < -60.0) return 0.0;
  int carres = 0;
  while (x < -0.5) {
    x *= 0.5;
    ++carres;
  }
  double terme = 1.0, somme = 1.0;
  for (int k = 1; k < 20; ++k) {
    terme = terme * x / static_cast<double>(k);
    somme += terme;
  }
  for (int i = 0; i < carres; ++i) somme *= somme;
  return somme;
}

struct Modele {
  std::string nom;
  std::string identification;  // month,day,year,hour,minute,record,equipment
  int32_t frequence;           // samples per second
  int32_t nombre;              // samples
  uint64_t graine;
  int trous;                    // charges fired
  double retard;                // s between charges
  double debut;                 // s, first ground arrival
  double retardAir;             // s, air blast after the ground motion
  double sol[3];                // peak per charge, counts (radial, vertical, transverse)
  double frequences[3];         // main frequencies of the ground motion, Hz
  double amortissement;         // s, decay time of one burst
  double acoustique;            // peak overpressure per charge, counts (0: no microphone)
  int32_t decalage[4];          // offsets, counts (acoustic, radial, vertical, transverse)
  double bruit;                 // noise, counts
};

// Peak absolute count and the frequency of its half-period in tenths of a hertz.
void PicEtFrequence(const std::vector<int32_t>& v, int32_t fe, int32_t& pic, int32_t& frequence) {
  const int32_t n = static_cast<int32_t>(v.size());
  pic = 0;
  int32_t ou = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t a = v[static_cast<size_t>(i)] < 0 ? -v[static_cast<size_t>(i)] : v[static_cast<size_t>(i)];
    if (a > pic) {
      pic = a;
      ou = i;
    }
  }
  frequence = 0;
  if (pic == 0) return;
  const bool positif = v[static_cast<size_t>(ou)] > 0;
  auto sorti = [&](int32_t j) { return positif ? v[static_cast<size_t>(j)] <= 0 : v[static_cast<size_t>(j)] >= 0; };
  int32_t j = ou, k = ou;
  while (j > 0 && !sorti(j)) --j;
  while (k < n - 1 && !sorti(k)) ++k;
  if (k > j) frequence = gvx::Round(10.0 * fe / (2.0 * (k - j)));
}

std::string Enregistrement(const Modele& m) {
  Aleatoire hasard{m.graine};
  const auto n = static_cast<size_t>(m.nombre);
  std::vector<double> voies[4];
  for (auto& v : voies) v.assign(n, 0.0);
  const double pas = 1.0 / m.frequence;

  for (int trou = 0; trou < m.trous; ++trou) {
    const double arrivee = m.debut + trou * m.retard + hasard.Entre(-0.003, 0.003);
    // Ground channels: a few decaying sines per charge, each channel its own mix.
    for (int c = 0; c < 3; ++c) {
      const double amplitude = m.sol[c] * hasard.Entre(0.6, 1.0);
      double f[3], phase[3], poids[3];
      for (int j = 0; j < 3; ++j) {
        f[j] = m.frequences[j] * hasard.Entre(0.85, 1.15);
        phase[j] = hasard.Entre(0.0, 2.0 * kPi);
        poids[j] = j == 0 ? 1.0 : hasard.Entre(0.2, 0.6);
      }
      const double montee = 0.25 * m.amortissement;
      const auto i0 = static_cast<size_t>(gvx::Round(arrivee * m.frequence));
      const auto i1 = static_cast<size_t>(gvx::Round((arrivee + 8.0 * m.amortissement) * m.frequence));
      for (size_t i = i0; i < n && i < i1; ++i) {
        const double t = static_cast<double>(i) * pas - arrivee;
        if (t < 0) continue;
        const double x = t / montee;
        const double enveloppe = x * Exponentielle(1.0 - x);  // 1 at the rise time
        double s = 0;
        for (int j = 0; j < 3; ++j) s += poids[j] * Sinus(2.0 * kPi * f[j] * t + phase[j]);
        voies[1 + c][i] += amplitude * enveloppe * s / (1.0 + poids[1] + poids[2]) * 2.0;
      }
    }
    // Air blast: a sharp overpressure, then the longer suction phase.
    if (m.acoustique > 0) {
      const double arriveeAir = arrivee + m.retardAir;
      const double positive = hasard.Entre(0.008, 0.012);
      const double amplitude = m.acoustique * hasard.Entre(0.7, 1.0);
      const auto i0 = static_cast<size_t>(gvx::Round(arriveeAir * m.frequence));
      const auto i1 = static_cast<size_t>(gvx::Round((arriveeAir + 12.0 * positive) * m.frequence));
      for (size_t i = i0; i < n && i < i1; ++i) {
        const double t = static_cast<double>(i) * pas - arriveeAir;
        if (t < 0) continue;
        voies[0][i] += amplitude * (1.0 - t / positive) * Exponentielle(-1.5 * t / positive);
      }
    }
  }

  // Offsets and noise; the acoustic channel also drifts slowly (wind).
  std::vector<int32_t> comptes[4];
  double vent = 0;
  for (int c = 0; c < 4; ++c) comptes[c].resize(n);
  for (size_t i = 0; i < n; ++i) {
    vent = 0.995 * vent + 0.05 * hasard.Bruit();
    for (int c = 0; c < 4; ++c) {
      double v = voies[c][i] + m.decalage[c];
      if (c == 0) {
        v = m.acoustique > 0 ? v + 0.5 * m.bruit * hasard.Bruit() + vent * m.bruit : 0.0;
      } else {
        v += m.bruit * hasard.Bruit();
      }
      comptes[c][i] = gvx::Round(v);
    }
  }

  int32_t pics[4], freqs[4];
  for (int c = 0; c < 4; ++c) PicEtFrequence(comptes[c], m.frequence, pics[c], freqs[c]);

  // Appends, not concatenations of temporaries: one buffer for the whole file.
  const char* const fin = "\r\n";
  std::string s;
  s.reserve(n * 24 + 256);
  auto quatre = [&](const int32_t (&v)[4]) {
    for (int c = 0; c < 4; ++c) {
      if (c > 0) s += ',';
      s += gvx::IntToStr(v[c]);
    }
    s += fin;
  };
  s += "\"uc\",\"\"";
  s += fin;
  s += "\"\",\"";
  s += m.nom;
  s += "\",\"\"";
  s += fin;
  s += m.identification;
  s += fin;
  s += "0,0,";
  s += gvx::IntToStr(m.frequence);
  s += ',';
  s += gvx::IntToStr(m.nombre);
  s += fin;
  quatre(pics);
  quatre(freqs);
  s += "0.0625";
  s += fin;
  for (size_t i = 0; i < n; ++i) {
    const int32_t ligne[4] = {comptes[0][i], comptes[1][i], comptes[2][i], comptes[3][i]};
    quatre(ligne);
  }
  return s;
}

// Firing sequence of the first example: nine holes 25 ms apart, in samples at 1024 per second.
std::string Sequence() {
  std::string s = "Hole;Firing time (samples at 1024 Hz)\r\n";
  for (int trou = 0; trou < 9; ++trou)
    s += gvx::IntToStr(trou + 1) + ";" + gvx::IntToStr(gvx::Round(trou * 0.025 * 1024)) + "\r\n";
  return s;
}

bool Ecrit(const std::filesystem::path& chemin, const std::string& contenu) {
  std::FILE* f = std::fopen(chemin.string().c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_examples FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path dossier = argv[1];
  const Modele modeles[] = {
      // A quarry blast at 1024 per second: nine holes, 25 ms apart.
      {"quarry_blast_1024hz.gvx", "7,25,18,14,32,1,5", 1024, 4096, 1001, 9, 0.025, 0.60, 0.55,
       {150, 110, 120}, {12, 28, 45}, 0.08, 260, {2, -3, 1, 4}, 1.2},
      // Equipment 120: the acoustic counts are 71 Pa each.
      {"quarry_blast_eq120_2048hz.gvx", "9,12,19,10,05,2,120", 2048, 8192, 2002, 10, 0.025, 0.80, 0.90,
       {90, 60, 70}, {9, 22, 38}, 0.10, 3.5, {1, 2, -2, 0}, 0.8},
      // Equipment 106: the ground channels hold accelerations in mg.
      {"tunnel_blast_accel_4096hz.gvx", "3,4,20,9,47,3,106", 4096, 32768, 3003, 9, 0.025, 1.00, 0.40,
       {120, 160, 100}, {35, 60, 90}, 0.05, 180, {-1, 3, -2, 2}, 1.5},
      // One charge alone, no microphone: the signature for a blast simulation.
      {"single_charge_1024hz.gvx", "11,30,21,16,20,4,0", 1024, 8192, 4004, 1, 0.0, 0.50, 0.0,
       {200, 140, 160}, {14, 30, 50}, 0.09, 0, {0, 2, -1, 1}, 1.0},
  };
  bool ok = true;
  for (const auto& m : modeles) ok = Ecrit(dossier / m.nom, Enregistrement(m)) && ok;
  ok = Ecrit(dossier / "sequence.txt", Sequence()) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_examples: cannot write into %s\n", dossier.string().c_str());
    return 1;
  }
  return 0;
}
