// Loading a 32768-sample record into the analysis state, against the floor of
// any text reader: read the same file and convert every integer in it with
// std::from_chars. Prints the ratio of the two (target: at most 1.5).
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Conversions.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace {

std::string g_chemin;

// A full-length record with counts of one to four digits, both signs.
std::string EcritEnregistrement(const std::filesystem::path& dossier) {
  std::string s = "\"uc\",\"\"\r\n\"\",\"bench.gvx\",\"\"\r\n7,25,18,14,32,1,5\r\n0,0,1024,32768\r\n"
                  "250,1800,900,1200\r\n237,120,80,95\r\n0.0625\r\n";
  uint64_t x = 12345;
  auto suivant = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < 32768; ++i) {
    for (int c = 0; c < 4; ++c) {
      const uint64_t r = suivant();
      const int64_t echelle = int64_t{1} << (r % 12);  // magnitudes from 1 to 2048
      if (c) s += ',';
      s += gvx::IntToStr(static_cast<int64_t>((r >> 8) % static_cast<uint64_t>(2 * echelle)) - echelle);
    }
    s += "\r\n";
  }
  const auto chemin = dossier / "bench.gvx";
  std::FILE* f = std::fopen(chemin.string().c_str(), "wb");
  if (!f || std::fwrite(s.data(), 1, s.size(), f) != s.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "reader_bench: cannot write %s\n", chemin.string().c_str());
    std::exit(1);
  }
  return chemin.string();
}

void LectureAnalyse(benchmark::State& state) {
  for (auto _ : state) {
    gvx::InitialisationFichier();
    gvx::Etat.CheminEnregistrement = g_chemin;
    gvx::LectureFichierSismique();
    benchmark::DoNotOptimize(gvx::Etat.VoieTransverse.data());
    benchmark::ClobberMemory();
  }
  if (gvx::Etat.NombreEchantillons != 32768) state.SkipWithError("record not read");
}

// The anchor: one read of the whole file into a kept buffer, then every
// integer in it through from_chars.
void BoucleFromChars(benchmark::State& state) {
  std::vector<char> tampon(1 << 20);
  int64_t somme = 0, nombres = 0;
  for (auto _ : state) {
    const int fd = ::open(g_chemin.c_str(), O_RDONLY);
    size_t taille = 0;
    for (ssize_t lu; (lu = ::read(fd, tampon.data() + taille, tampon.size() - taille)) > 0;) {
      taille += static_cast<size_t>(lu);
      if (taille == tampon.size()) tampon.resize(tampon.size() * 2);
    }
    ::close(fd);
    const char* p = tampon.data();
    const char* const fin = p + taille;
    while (p < fin) {
      if ((*p >= '0' && *p <= '9') || *p == '-') {
        int32_t v = 0;
        const auto r = std::from_chars(p, fin, v);
        if (r.ec == std::errc()) {
          somme += v;
          ++nombres;
          p = r.ptr;
          continue;
        }
      }
      ++p;
    }
    benchmark::DoNotOptimize(somme);
  }
  state.counters["integers"] = static_cast<double>(nombres) / static_cast<double>(state.iterations());
}


}  // namespace

int main(int argc, char** argv) {
  std::string modele = (std::filesystem::temp_directory_path() / "gvx-reader-bench-XXXXXX").string();
  if (!::mkdtemp(modele.data())) return 1;
  const std::filesystem::path dossier = modele;
  g_chemin = EcritEnregistrement(dossier);

  // Interleaved rounds, so that a busy spell of the machine hits both sides.
  for (int tour = 0; tour < 5; ++tour) {
    benchmark::RegisterBenchmark("LectureAnalyse", LectureAnalyse)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BoucleFromChars", BoucleFromChars)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  BestTimes rapporteur;  // single-threaded sides: CPU times compare the work done
  benchmark::RunSpecifiedBenchmarks(&rapporteur);
  benchmark::Shutdown();
  std::filesystem::remove_all(dossier);

  const auto a = rapporteur.cpu.Of("LectureAnalyse");
  const auto b = rapporteur.cpu.Of("BoucleFromChars");
  if (a && b && *b > 0) {
    auto texte = [](double v) { return Decimals(v, 2); };
    std::printf("analysis reader %s us / from_chars loop %s us (best CPU time of each) = %s (target at most 1.50)\n",
                texte(*a).c_str(), texte(*b).c_str(), texte(*a / *b).c_str());
  }
  return 0;
}
