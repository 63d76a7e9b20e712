#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "records/RecordReaders.h"
#include "TempRecords.h"

using namespace gvx;
using gvx::test::DossierTemporaire;
using gvx::test::EnTete;

namespace {
std::vector<std::string> AvecEchantillons(std::vector<std::string> lignes,
                                          const std::vector<std::string>& echantillons) {
  lignes.insert(lignes.end(), echantillons.begin(), echantillons.end());
  return lignes;
}
}  // namespace

TEST(LectureEnTete, FillsOneRowOfTheTable) {
  SetDecimalSeparator('.');
  DossierTemporaire dossier;
  EnTeteEnregistrement h;
  LectureFichierSismique(dossier.Ecrit("a.gvx", EnTete("7,25,18,14,32,12,120")), h);
  EXPECT_EQ(h.DateTexte, "25/7/2018");
  EXPECT_EQ(h.HeureTexte, "14 h 32 min");
  EXPECT_EQ(h.NumeroEnregistrement, 12);
  EXPECT_EQ(h.NumeroAppareil, 120);
  EXPECT_EQ(h.PicAcoustique, 200);
  EXPECT_EQ(h.PicRadial, 1000);
  EXPECT_EQ(h.PicVertical, 500);  // column 3
  EXPECT_EQ(h.PicTransverse, 300);
  EXPECT_EQ(h.FreqAcoustique, 237);
  EXPECT_EQ(h.FreqRadiale, 120);
  EXPECT_EQ(h.FreqVerticale, 80);
  EXPECT_EQ(h.FreqTransverse, 95);
  EXPECT_EQ(h.CoefVitesse, 0.0625);
  EXPECT_EQ(h.CoefAcoustique, 71.0);
}

TEST(LectureEnTete, FieldDefaults) {
  SetDecimalSeparator('.');
  DossierTemporaire dossier;
  EnTeteEnregistrement h;
  // Four-digit year, failing record number (equipment kept), one failing peak, equipment 106.
  auto lignes = EnTete("7,25,2018,14,32,x,106");
  lignes[4] = "200,1000,x,300";
  lignes[5] = "1,2,3";
  LectureFichierSismique(dossier.Ecrit("b.gvx", lignes), h);
  EXPECT_EQ(h.DateTexte, "25/7/202018");
  EXPECT_EQ(h.NumeroEnregistrement, 0);
  EXPECT_EQ(h.NumeroAppareil, 106);
  EXPECT_EQ(h.PicAcoustique, 0);
  EXPECT_EQ(h.PicRadial, 0);
  EXPECT_EQ(h.PicTransverse, 0);
  EXPECT_EQ(h.FreqAcoustique, 0);
  EXPECT_EQ(h.CoefVitesse, 1.0);
  // Blanks and slashes in the identification line; truncated file.
  LectureFichierSismique(dossier.Ecrit("c.gvx", "l1\nl2\n7/25 18,14,32\n"), h);
  EXPECT_EQ(h.DateTexte, "25/7/2018");
  EXPECT_EQ(h.HeureTexte, "14 h 32 min");
  EXPECT_EQ(h.NumeroAppareil, 0);
  EXPECT_EQ(h.PicRadial, 0);
  EXPECT_EQ(h.CoefVitesse, 0.0625);
  LectureFichierSismique(dossier.Ecrit("d.gvx", std::string()), h);
  EXPECT_EQ(h.DateTexte, "//20");
  EXPECT_EQ(h.HeureTexte, " h  min");
  EXPECT_THROW(LectureFichierSismique((dossier.chemin() / "absent.gvx").string(), h), FileError);
}

TEST(LectureTotale, KeepsTheAcousticColumnAndZeroesToTheTransformLength) {
  DossierTemporaire dossier;
  auto apercu = std::make_unique<ApercuEnregistrement>();
  apercu->ApercuRadiale.fill(5);
  LectureTotaleFichierSismique(
      dossier.Ecrit("p.gvx", AvecEchantillons(EnTete("7,25,18,14,32,12,0", "0,0,1024,3"),
                                              {"9,2,3,4", "1,2,x,4", "-9,5,6,7"})),
      *apercu);
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 3);
  EXPECT_EQ(apercu->TailleApercu, 4096);
  EXPECT_EQ(apercu->ApercuAcoustique[0], 9);  // equipment 0 keeps its acoustic column here
  EXPECT_EQ(apercu->ApercuVerticale[0], 3);
  EXPECT_EQ(apercu->ApercuTransverse[0], 4);
  EXPECT_EQ(apercu->ApercuRadiale[1], 0);
  EXPECT_EQ(apercu->ApercuAcoustique[2], -9);
  EXPECT_EQ(apercu->ApercuRadiale[4095], 0);
  EXPECT_EQ(apercu->ApercuRadiale[4096], 5);  // not cleared beyond TailleApercu
}

TEST(LectureTotale, BadSampleCountStopsThePreview) {
  DossierTemporaire dossier;
  auto apercu = std::make_unique<ApercuEnregistrement>();
  try {
    LectureTotaleFichierSismique(dossier.Ecrit("bad.gvx", EnTete("7,25,18,14,32,12,5", "0,0,1024,x")), *apercu);
    FAIL() << "accepted";
  } catch (const ConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.gvx"), std::string::npos) << e.what();
  }
  // Unlike the analysis reader, the rate line's other fields do not matter.
  LectureTotaleFichierSismique(dossier.Ecrit("ok.gvx", EnTete("7,25,18,14,32,12,5", "a,b,c,2")), *apercu);
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 2);
  for (const char* nombre : {"32769", "-3"}) {
    try {
      LectureTotaleFichierSismique(
          dossier.Ecrit("big.gvx", EnTete("7,25,18,14,32,12,5", std::string("0,0,1024,") + nombre)), *apercu);
      FAIL() << "accepted " << nombre;
    } catch (const ConversionError&) {
      FAIL() << "wrong kind of error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(nombre), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 2);  // left as the last good preview
}
