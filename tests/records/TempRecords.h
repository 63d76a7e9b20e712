#pragma once
// Small records written by the tests themselves into a private temporary folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gvx::test {

class TempFolder {
 public:
  TempFolder() {
    std::string modele = (std::filesystem::temp_directory_path() / "gvx-records-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  const std::filesystem::path& path() const { return chemin_; }

  // Writes the bytes as they are and returns the file's path.
  std::string Write(const std::string& nom, const std::string& contenu) const {
    const auto p = chemin_ / nom;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenu;
    return p.string();
  }
  // Writes the lines, each ended by `fin`.
  std::string Write(const std::string& nom, const std::vector<std::string>& lignes,
                    const std::string& fin = "\r\n") const {
    std::string s;
    for (const auto& l : lignes) s += l + fin;
    return Write(nom, s);
  }

 private:
  std::filesystem::path chemin_;
};

// A record held in memory under a name, for the readers that take lines
// already open: a test that only reads a record need not write a file.
struct RecordInMemory {
  std::string nom;
  std::string octets;
};

inline RecordInMemory InMemory(const std::string& nom, const std::string& contenu) { return {nom, contenu}; }
// The lines, each ended by `fin`.
inline RecordInMemory InMemory(const std::string& nom, const std::vector<std::string>& lignes,
                                const std::string& fin = "\r\n") {
  std::string s;
  for (const auto& l : lignes) s += l + fin;
  return {nom, s};
}

// The seven header lines of a record; the caller appends sample lines.
// The header lines followed by these sample lines.
inline std::vector<std::string> AvecEchantillons(std::vector<std::string> lignes,
                                                 const std::vector<std::string>& echantillons) {
  lignes.insert(lignes.end(), echantillons.begin(), echantillons.end());
  return lignes;
}

inline std::vector<std::string> HeaderLines(const std::string& identification = "7,25,18,14,32,12,5",
                                       const std::string& echantillonnage = "0,0,1024,4",
                                       const std::string& sensibilite = "0.0625") {
  return {"\"uc\",\"\"", "\"\",\"T12.gvx\",\"\"", identification, echantillonnage,
          "200,1000,500,300", "237,120,80,95", sensibilite};
}

}  // namespace gvx::test
