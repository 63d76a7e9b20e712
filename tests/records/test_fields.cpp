/*
 * Tests the field helpers the record readers build on: the two line splitters with their 1-based
 * cursor, the transform length chosen for a sample count, the velocity and acoustic coefficients
 * derived from a sensitivity text and an equipment number, and a path trimmed of its extension.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DecimalSeparator.h"
#include "records/RecordReaders.h"

using namespace gvx;

namespace {
std::vector<std::string> Champs(const std::string& ligne, int n) {
  std::vector<std::string> r;
  // Positions are 1-based, so the cursor starts at 1, and each call moves it past the field it
  // returns.
  int32_t pos = 1;
  for (int i = 0; i < n; ++i) r.push_back(LectureDonnees(ligne, pos));
  return r;
}
std::vector<std::string> ChampsVirgule(const std::string& ligne, int n) {
  std::vector<std::string> r;
  int32_t pos = 1;
  for (int i = 0; i < n; ++i) r.push_back(IndiqueDateheure(ligne, pos));
  return r;
}
using V = std::vector<std::string>;
}  // namespace

TEST(LectureDonnees, CutsAtBlankCommaOrSlashButAlwaysTakesTheFirstCharacter) {
  // The first character is taken whatever it is, so after 12 a blank or a second comma begins the
  // next field rather than ending an empty one.
  const struct { const char* ligne; V champs; } cas[] = {
      {"12,34", {"12", "34", ""}},
      {"12, 34", {"12", " 34", ""}},   // the blank opens the second field
      {"12,,34", {"12", ",34", ""}},   // so does the second comma
      {"7/25/18 14", {"7", "25", "18", "14"}},
      {"-5,+6,x7,", {"-5", "+6", "x7", ""}},
      {",", {",", ""}},
      {"", {""}},
  };
  for (const auto& c : cas) EXPECT_EQ(Champs(c.ligne, static_cast<int>(c.champs.size())), c.champs) << c.ligne;
}

TEST(LectureDonnees, MovesTwoPastTheFieldAndStopsAtTheEnd) {
  int32_t pos = 1;
  EXPECT_EQ(LectureDonnees("12,34", pos), "12");
  // The cursor lands two past the field's last character: 12 ends at 2, so 4; 34 ends at 5, so 7.
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(LectureDonnees("12,34", pos), "34");
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(LectureDonnees("12,34", pos), "");
  EXPECT_EQ(pos, 7);  // unchanged past the end
}

TEST(IndiqueDateheure, CutsAtCommasOnlyAndKeepsEmptyFields) {
  const struct { const char* ligne; V champs; } cas[] = {
      {"7,25,18,14,32,12,5", {"7", "25", "18", "14", "32"}},
      {"7, 25 ,1/8", {"7", " 25 ", "1/8", "", ""}},
      {"7,,18", {"7", "", "18", ""}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cas) EXPECT_EQ(ChampsVirgule(c.ligne, static_cast<int>(c.champs.size())), c.champs) << c.ligne;
  int32_t pos = 1;
  IndiqueDateheure("ab,c", pos);
  // ab ends at 2, so the cursor goes to 4; c, at 4, then takes it to 6, past the end.
  EXPECT_EQ(pos, 4);
  IndiqueDateheure("ab,c", pos);
  EXPECT_EQ(pos, 6);
}

TEST(ChoixTailleFFT, SmallestLengthHoldingTheRecord) {
  // Lengths are powers of two from 4096 to 32768; any count up to 4096, even a negative one, gets
  // 4096, and 4097 moves up to 8192.
  const std::pair<int32_t, int32_t> cas[] = {{-1, 4096}, {0, 4096},     {4096, 4096},   {4097, 8192},
                                             {8192, 8192}, {8193, 16384}, {16384, 16384}, {16385, 32768},
                                             {32768, 32768}};
  for (const auto& [n, taille] : cas) EXPECT_EQ(ChoixTailleFFT(n), taille) << n;
}

// Sensitivities are read with a point whatever the user's separator.
TEST(Sensibilite, PointDecimalOnEveryDesktopThenTheTableOfTexts) {
  const struct { char sep; const char* texte; int32_t appareil; double coef; } cas[] = {
      {'.', "0.0625", 5, 0.0625}, {'.', "0.1", 5, 0.1},      {'.', "0.0393", 5, 0.0393},
      {'.', "0", 5, 0.0},         {'.', "abc", 5, 0.0625},   {'.', "", 5, 0.0625},
      {',', "0.0393", 5, 0.0393}, {',', "0.0625", 5, 0.0625}, {',', "0.25", 5, 0.25},
      {',', "0.2500", 5, 0.25},   {',', "0.1", 5, 0.1},      {',', "0,1", 5, 0.0625},
      {',', "0.250", 5, 0.25},    {',', "0.125", 5, 0.125},  {'.', "0,1", 5, 0.0625},  {'.', "0.0625", 106, 1.0}, {',', "0.0393", 106, 1.0},
  };
  // A comma text such as 0,1 is not read as a number even with the comma separator, and like abc
  // or an empty text it gives 0.0625; equipment 106 gets 1.0 with either separator.
  for (const auto& c : cas) {
    SetDecimalSeparator(c.sep);
    EXPECT_EQ(CoefVitesseDepuisSensibilite(c.texte, c.appareil), c.coef)
        << "'" << c.texte << "' sep " << c.sep << " equipment " << c.appareil;
  }
  SetDecimalSeparator('.');
  EXPECT_EQ(CoefAcoustiqueDepuisAppareil(120), 71.0);
  EXPECT_EQ(CoefAcoustiqueDepuisAppareil(0), 1.0);
  EXPECT_EQ(CoefAcoustiqueDepuisAppareil(106), 1.0);
}

TEST(NameWithoutExtension, EndsAtTheLastPointOfTheFileName) {
  const std::pair<const char*, const char*> cas[] = {
      {"/tmp/x/mesures.2018/T12.gvx", "/tmp/x/mesures.2018/T12"},
      {"/tmp/x/mesures.2018/T12", "/tmp/x/mesures.2018/T12"},
      {"C:\\mesures.2018\\T12.gvx", "C:\\mesures.2018\\T12"},
      {"T12.pondere.gvx", "T12.pondere"},
      {"T12", "T12"},
      {"", ""},
  };
  // Only a point after the last slash or backslash counts, so dots in folder names stay and only
  // the final extension of T12.pondere.gvx is removed.
  for (const auto& [chemin, nom] : cas) EXPECT_EQ(NameWithoutExtension(chemin), nom) << chemin;
}
