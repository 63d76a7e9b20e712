/*
 * Tests two readers: the header reader, which fills one row of the listing table, and the preview
 * reader, which loads the samples into an ApercuEnregistrement. Records are either in-memory bytes
 * wrapped in a LineSource or files written to a TempFolder. The tests pin the defaults when a line
 * is short or a field fails, the kinds of error and their messages, how little of a file the
 * header reader reads, and that both readers can run in two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"
#include "TempRecords.h"

using namespace gvx;
using gvx::test::TempFolder;
using gvx::test::InMemory;
using gvx::test::HeaderLines;
using gvx::test::AvecEchantillons;

namespace {
// The browser's readers on a record held in memory.
void LitEnTete(const gvx::test::RecordInMemory& r, EnTeteEnregistrement& h) {
  // The LineSource carries r.nom, so errors raised while reading name the record, as the bad.gvx
  // check below expects.
  auto source = detail::LineSource::FromBytes(r.octets, r.nom);
  LectureFichierSismique(source, h);
}
void LitApercu(const gvx::test::RecordInMemory& r, ApercuEnregistrement& apercu) {
  auto source = detail::LineSource::FromBytes(r.octets, r.nom);
  LectureTotaleFichierSismique(source, apercu);
}

}  // namespace

TEST(HeaderReader, FillsOneRowOfTheTable) {
  // The decimal separator is process-wide state that other tests change, so each test sets it
  // before coefficients are read.
  SetDecimalSeparator('.');
  EnTeteEnregistrement h;
  LitEnTete(InMemory("a.gvx", HeaderLines("7,25,18,14,32,12,120")), h);
  // The first three fields are month, day and two-digit year: 7,25,18 is shown as 25/7/2018, with
  // the year prefixed by 20.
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
  // 71 is what CoefAcoustiqueDepuisAppareil(120) gives in the field tests.
  EXPECT_EQ(h.CoefAcoustique, 71.0);
}

TEST(HeaderReader, FieldDefaults) {
  SetDecimalSeparator('.');
  TempFolder dossier;
  EnTeteEnregistrement h;
  // Four-digit year, failing record number (equipment kept), one failing peak, equipment 106.
  auto lignes = HeaderLines("7,25,2018,14,32,x,106");
  // One failing peak is expected to zero the other peaks as well, not only its own column.
  lignes[4] = "200,1000,x,300";
  lignes[5] = "1,2,3";
  LitEnTete(InMemory("b.gvx", lignes), h);
  // The 20 prefix is added to whatever year is read, so a four-digit 2018 becomes 202018.
  EXPECT_EQ(h.DateTexte, "25/7/202018");
  EXPECT_EQ(h.NumeroEnregistrement, 0);
  EXPECT_EQ(h.NumeroAppareil, 106);
  EXPECT_EQ(h.PicAcoustique, 0);
  EXPECT_EQ(h.PicRadial, 0);
  EXPECT_EQ(h.PicTransverse, 0);
  EXPECT_EQ(h.FreqAcoustique, 0);
  // Equipment 106 gets a velocity coefficient of 1.0 whatever its sensitivity text.
  EXPECT_EQ(h.CoefVitesse, 1.0);
  // Blanks and slashes in the identification line; truncated file.
  LitEnTete(InMemory("c.gvx", "l1\nl2\n7/25 18,14,32\n"), h);
  EXPECT_EQ(h.DateTexte, "25/7/2018");
  EXPECT_EQ(h.HeureTexte, "14 h 32 min");
  EXPECT_EQ(h.NumeroAppareil, 0);
  EXPECT_EQ(h.PicRadial, 0);
  EXPECT_EQ(h.CoefVitesse, 0.0625);
  LitEnTete(InMemory("d.gvx", std::string()), h);
  EXPECT_EQ(h.DateTexte, "//20");
  EXPECT_EQ(h.HeureTexte, " h  min");
  // Reading by path throws FileError for a missing file.
  EXPECT_THROW(LectureFichierSismique((dossier.path() / "absent.gvx").string(), h), FileError);
}

TEST(PreviewReader, KeepsTheAcousticColumnAndZeroesToTheTransformLength) {
  auto apercu = std::make_unique<ApercuEnregistrement>();
  apercu->ApercuRadiale.fill(5);
  LitApercu(
      InMemory("p.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,12,0", "0,0,1024,3"),
                                              {"9,2,3,4", "1,2,x,4", "-9,5,6,7"})),
      *apercu);
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 3);
  // 4096 is ChoixTailleFFT(3), the smallest transform length, and the preview arrays are zeroed up
  // to it after the three samples read.
  EXPECT_EQ(apercu->TailleApercu, 4096);
  EXPECT_EQ(apercu->ApercuAcoustique[0], 9);  // equipment 0 keeps its acoustic column here
  EXPECT_EQ(apercu->ApercuVerticale[0], 3);
  EXPECT_EQ(apercu->ApercuTransverse[0], 4);
  EXPECT_EQ(apercu->ApercuRadiale[1], 0);
  EXPECT_EQ(apercu->ApercuAcoustique[2], -9);
  EXPECT_EQ(apercu->ApercuRadiale[4095], 0);
  // Filling with 5 beforehand makes this visible: only the first TailleApercu entries are written.
  EXPECT_EQ(apercu->ApercuRadiale[4096], 5);  // not cleared beyond TailleApercu
}

TEST(PreviewReader, BadSampleCountStopsThePreview) {
  auto apercu = std::make_unique<ApercuEnregistrement>();
  try {
    LitApercu(InMemory("bad.gvx", HeaderLines("7,25,18,14,32,12,5", "0,0,1024,x")), *apercu);
    FAIL() << "accepted";
  } catch (const ConversionError& e) {
    // The conversion error is expected to name the file, here the name given to the in-memory
    // source.
    EXPECT_NE(std::string(e.what()).find("bad.gvx"), std::string::npos) << e.what();
  }
  // Unlike the analysis reader, the rate line's other fields do not matter.
  LitApercu(InMemory("ok.gvx", HeaderLines("7,25,18,14,32,12,5", "a,b,c,2")), *apercu);
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 2);
  // 32769 is one past the largest transform length of 32768, and -3 is negative; both must raise
  // an Error other than ConversionError, with the count quoted in its message.
  for (const char* nombre : {"32769", "-3"}) {
    try {
      LitApercu(
          InMemory("big.gvx", HeaderLines("7,25,18,14,32,12,5", std::string("0,0,1024,") + nombre)), *apercu);
      FAIL() << "accepted " << nombre;
    } catch (const ConversionError&) {
      FAIL() << "wrong kind of error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(nombre), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(apercu->NombreEchantillonsApercu, 2);  // left as the last good preview
}

namespace {
// Bytes this process has read through read() so far.
long long OctetsLus() {
  // rchar counts the bytes this process got through read-type system calls, whether they came from
  // disk or from cache; -1 means the key was not found.
  std::ifstream io("/proc/self/io");
  std::string cle;
  long long valeur = 0;
  while (io >> cle >> valeur)
    if (cle == "rchar:") return valeur;
  return -1;
}
}  // namespace

// Listing a folder reads the headers, not the samples: a record of 350 KB
// costs one small block.
TEST(HeaderReader, ReadsOnlyTheHeaderBlock) {
  TempFolder dossier;
  std::vector<std::string> echantillons(32768, "-12345,23456,-3456,4567");
  const std::string chemin = dossier.Write("long.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,32768"),
                                                                        echantillons));
  EnTeteEnregistrement h;
  const long long avant = OctetsLus();
  if (avant < 0) GTEST_SKIP() << "no /proc/self/io here";
  LectureFichierSismique(chemin, h);
  // At most 8192 bytes may be read from a file whose samples alone fill hundreds of kilobytes.
  EXPECT_LE(OctetsLus() - avant, 8192);
  EXPECT_EQ(h.PicRadial, 1000);
  // A header longer than a block is still read whole.
  auto lignes = HeaderLines();
  // The record's second line holds a 10,000-character quoted path, larger than the 8192-byte
  // budget above, so the reader must go on reading until the header ends.
  lignes[1] = "\"\",\"" + std::string(10000, 'x') + ".gvx\",\"\"";
  const std::string longue = dossier.Write("entete.gvx", lignes);
  LectureFichierSismique(longue, h);
  EXPECT_EQ(h.HeureTexte, "14 h 32 min");
  EXPECT_EQ(h.PicRadial, 1000);
}

// The browser's readers keep their buffers per thread: a listing in a worker
// thread and a preview beside it read their own files.
TEST(BrowserReaders, SafeFromSeveralThreads) {
  TempFolder dossier;
  const std::string a = dossier.Write("a.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,1,5", "0,0,1024,3"),
                                                                {"1,2,3,4", "5,6,7,8", "9,10,11,12"}));
  const std::string b = dossier.Write("b.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,2,120", "0,0,1024,2"),
                                                                {"-1,-2,-3,-4", "4,3,2,1"}));
  std::atomic<int> erreurs{0};
  auto travail = [&](const std::string& chemin, int32_t numero, int32_t dernier) {
    auto apercu = std::make_unique<ApercuEnregistrement>();
    for (int k = 0; k < 300; ++k) {
      EnTeteEnregistrement h;
      LectureFichierSismique(chemin, h);
      LectureTotaleFichierSismique(chemin, *apercu);
      // Each thread checks its own record number and second transverse sample (8 for a, 1 for b),
      // so a buffer shared between the threads would show up as errors.
      if (h.NumeroEnregistrement != numero || apercu->ApercuTransverse[1] != dernier) ++erreurs;
    }
  };
  std::thread t1(travail, a, 1, 8), t2(travail, b, 2, 1);
  t1.join();
  t2.join();
  EXPECT_EQ(erreurs.load(), 0);
}
