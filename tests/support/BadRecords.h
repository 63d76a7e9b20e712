#pragma once
// Records and other files a user may give by mistake, made by the tests that
// feed them to gvx and to the analysis window, with what each must answer.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gvxtest {

// A record in the recorder's layout; each field can be replaced by a test.
struct Modele {
  std::string identification = "7,25,18,14,32,12,5";
  std::string echantillonnage;  // empty: "0,0,1024,N" for the N sample lines
  std::string sensibilite = "0.0625";
  std::vector<std::string> echantillons;  // empty: n lines of a sine
  int n = 2048;
  std::string fin = "\r\n";
};

inline std::string Texte(Modele m) {
  if (m.echantillons.empty())
    for (int i = 0; i < m.n; ++i) {
      std::string l;
      for (int c = 0; c < 4; ++c)
        l += std::to_string(std::lround(300 * std::sin(0.05 * i + c))) + (c < 3 ? "," : "");
      m.echantillons.push_back(l);
    }
  if (m.echantillonnage.empty()) m.echantillonnage = "0,0,1024," + std::to_string(m.echantillons.size());
  std::string t;
  for (const std::string& l : {std::string("\"uc\",\"\""), std::string("\"\",\"T12.gvx\",\"\""), m.identification,
                               m.echantillonnage, std::string("0,0,0,0"), std::string("0,0,0,0"), m.sensibilite})
    t += l + m.fin;
  for (const auto& l : m.echantillons) t += l + m.fin;
  return t;
}

inline void EcritOctets(const std::filesystem::path& p, const std::string& octets) {
  std::ofstream(p, std::ios::binary) << octets;
}

// Reproducible bytes of every value.
inline std::string Octets(size_t n, unsigned graine) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>((graine = graine * 1103515245u + 12345u) >> 16);
  return s;
}

inline Modele Avec(const std::function<void(Modele&)>& f) {
  Modele m;
  f(m);
  return m;
}

// How the window takes a file: loaded as before (a header field that does not
// convert keeps its default, missing samples read as zeros), or refused with a
// message and no record left loaded.
enum class Fenetre { Charge, Refuse };

// One file given as a record, and what it must give.
struct CasIncorrect {
  CasIncorrect(const char* n, std::function<void(const std::filesystem::path&)> c, int s,
               std::vector<std::string> causes, Fenetre f, bool l = true, bool p = false, std::string r = {})
      : nom(n), cree(std::move(c)), statut(s), cause(std::move(causes)), fenetre(f), listee(l), permissions(p),
        refusVues(std::move(r)) {}
  const char* nom;
  std::function<void(const std::filesystem::path&)> cree;  // makes it at the path
  int statut;                                              // gvx: 0 read as a record, 1 refused
  std::vector<std::string> cause;                          // all in the message of a refusal
  Fenetre fenetre;
  bool listee = true;        // gvx list has a row for it (only regular files are records)
  bool permissions = false;  // its reader must not be its owner (root reads every file)
  std::string refusVues;  // read, but its views cannot be drawn, for this cause (window and gvx report)
  // gvx --lenient reads what gvx refuses (what the reader fell back on), as
  // the window does; false for a record gvx refuses whatever it is told.
  bool tolere = true;
};

inline std::vector<CasIncorrect> CasIncorrects() {
  namespace fs = std::filesystem;
  using namespace std::string_literals;
  auto record = [](Modele m) { return [m](const fs::path& p) { EcritOctets(p, Texte(m)); }; };
  auto brut = [](std::string o) { return [o](const fs::path& p) { EcritOctets(p, o); }; };
  auto lien = [](const char* cible) { return [cible](const fs::path& p) { fs::create_symlink(cible, p); }; };
  auto ligne4 = [](const char* texte) { return Avec([texte](Modele& m) { m.echantillonnage = texte; }); };
  const std::string ligne3 = "line 3 (record and equipment numbers): ''";
  const auto C = Fenetre::Charge, R = Fenetre::Refuse;
  auto strict = [](CasIncorrect c) {
    c.tolere = false;
    return c;
  };
  return {
      {"valid", record({}), 0, {}, C},
      {"empty", brut(""), 1, {ligne3, "line 4 (sampling rate and sample count): ''", "line 7"}, C},
      {"header_only", record(Avec([](Modele& m) {
         m.echantillonnage = "0,0,1024,2048";
         m.n = 0;
       })),
       1, {"2048 announced, the file holds 0 sample lines"}, C},
      {"binary", brut(Octets(5000, 7)), 1, {"header fields that do not convert", "line 3", "line 4"}, C},
      {"jpeg", brut("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00"s + Octets(3000, 11) + "\xff\xd9"), 1,
       {"header fields that do not convert", "line 3"}, C},
      // A NUL byte quoted in the message must not end it.
      {"nul_bytes", record(Avec([](Modele& m) {
         m.identification = "7,25,18,14,32,\0x,5"s;
         m.sensibilite = "\0"s;
       })),
       1, {"line 3 (record and equipment numbers): '7,25,18,14,32,\\x00x,5'", "line 7 (sensitivity): '\\x00'"}, C},
      // A sample line that does not convert reads as zeros, whatever its length; gvx names it.
      {"megabyte_sample_line", brut([] {
         std::string t = Texte({});
         return t.insert(t.find("\r\n", t.size() / 2) + 2, std::string(1 << 20, '9') + "\r\n");
       }()),
       1, {"(samples): 1 sample line does not convert: '" + std::string(40, '9') + "'"}, C},
      {"sample_semicolons", record(Avec([](Modele& m) { m.echantillons.assign(2048, "12;-40;7;3"); })), 1,
       {"line 8 (samples): 2048 sample lines do not convert, the first: '12;-40;7;3'"}, C},
      {"megabyte_header_line", record(Avec([](Modele& m) { m.echantillonnage = std::string(1 << 20, 'A'); })), 1,
       {"line 4 (sampling rate and sample count): 'AAAA"}, C},
      {"no_line_ends", record(Avec([](Modele& m) { m.fin = ""; })), 1, {ligne3}, C},
      {"cr_only", record(Avec([](Modele& m) { m.fin = "\r"; })), 1, {ligne3}, C},
      {"count_40000", record(ligne4("0,0,1024,40000")), 1, {"sample count 40000 is outside 0 .. 32768"}, R},
      {"count_negative", record(ligne4("0,0,1024,-5")), 1, {"sample count -5 is outside 0 .. 32768"}, R},
      {"count_above_lines", record(ligne4("0,0,1024,30000")), 1,
       {"30000 announced, the file holds 2048 sample lines"}, C},
      // A rate below 1024 is raised to 1024, as the recorder's software always
      // did: every frequency of the record is then off, so gvx refuses it too.
      {"rate_0", record(ligne4("0,0,0,2048")), 1, {"line 4 (sampling rate): 0 stated, read as 1024"}, C},
      {"rate_1000", record(ligne4("0,0,1000,2048")), 1, {"line 4 (sampling rate): 1000 stated, read as 1024"}, C},
      {"rate_2000000000", record(ligne4("0,0,2000000000,2048")), 0, {}, C},
      {"rate_int32_max", record(ligne4("0,0,2147483647,2048")), 0, {}, C},
      {"count_int32_min", record(ligne4("0,0,1024,-2147483648")), 1, {"sample count -2147483648 is outside"}, R},
      {"rate_above_int32", record(ligne4("0,0,2147483648,2048")), 1,
       {"line 4 (sampling rate and sample count): '0,0,2147483648,2048'"}, C},
      // A count beyond 32 bits does not convert: its line reads as zeros.
      {"fields_int32_limits", record(Avec([](Modele& m) {
         m.identification = "2147483647,-2147483648,2147483647,-2147483648,2147483647,-2147483648,2147483647";
         for (int i = 0; i < 2048; ++i)
           m.echantillons.push_back(i % 2 ? "2147483647,-2147483648,2147483647,-2147483648" : "2147483648,0,0,0");
       })),
       1, {"line 8 (samples): 1024 sample lines do not convert, the first: '2147483648,0,0,0'"}, C},
      // Cut at the comma, as it always was: a sensitivity of 0, which no scale can show.
      {"sensitivity_comma", record(Avec([](Modele& m) { m.sensibilite = "0,0625"; })), 0, {}, C, true, false,
       "velocity factor is 0"},
      {"sensitivity_abc", record(Avec([](Modele& m) { m.sensibilite = "abc"; })), 1, {"line 7 (sensitivity): 'abc'"},
       C},
      // Read as written, but no velocity is a number: gvx refuses it, --lenient or not.
      strict({"sensitivity_1e308", record(Avec([](Modele& m) { m.sensibilite = "1e308"; })), 1,
              {"velocity factor is 1e+308 (sensitivity \"1e308\" on line 7): its velocities are not finite numbers"},
              C}),
      {"missing_columns", record(Avec([](Modele& m) {
         m.identification = "7,25,18";
         m.echantillonnage = "0,0,1024";
         m.echantillons.assign(2048, "1,2");
       })),
       1, {"line 3 (record and equipment numbers): '7,25,18'", "line 4 (sampling rate and sample count): '0,0,1024'"},
       C},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, 1, {"Is a directory"}, R, false},
      {"fifo",
       [](const fs::path& p) {
         if (::mkfifo(p.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + p.string());
       },
       1, {"not a regular file"}, R, false},
      {"dev_zero", lien("/dev/zero"), 1, {"not a regular file"}, R, false},
      {"dev_null", lien("/dev/null"), 1, {"not a regular file"}, R, false},
      {"unreadable",
       [](const fs::path& p) {
         EcritOctets(p, Texte({}));
         fs::permissions(p, fs::perms::none);
       },
       1, {"Permission denied"}, R, true, true},
  };
}

}  // namespace gvxtest
