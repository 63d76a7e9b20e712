/*
 * Runs the window commands end to end on the shared analysis state Etat. Each test writes a record
 * into its own temporary folder, loads it, and sends every CommandResult through a FakeWindow that
 * logs messages, panel fills and the view kinds asked for. The expectations check the
 * once-per-record flags, which derived files appear, and what a failed load, a failed export or
 * bad panel text leaves behind. Order matters: a load clears the computed flags, and so does
 * Recalagezero1Click, so the next command computes and exports again.
 */
#include <cmath>

#include "AnalysesFixture.h"
#include "analyses/BandFilter.h"
#include "analyses/Masks.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

// Velocity-like test signal: two sines on exact bins plus an offset.
int32_t Onde(int c, int32_t i) {
  // Channel 0 is a sawtooth from -20 to 29 with a period of 50 samples; for example Onde(0, 73) =
  // 23 - 20 = 3. Channels 1 to 3 add an 8 Hz sine of amplitude 400 with phase c and a 40 Hz sine
  // of amplitude 150, with t = i/1024, plus an offset of 10·c.
  if (c == 0) return (i % 50) - 20;
  const double t = i / 1024.0;
  // lround before the cast gives each sample the nearest whole count rather than a truncated one.
  return static_cast<int32_t>(std::lround(400 * std::sin(2 * M_PI * 8 * t + c) + 150 * std::sin(2 * M_PI * 40 * t))) +
         c * 10;
}

class Commands : public AnalysesTest {
 protected:
  // Each test gets a fresh folder, so FolderEntries shows only what that test wrote; exports land
  // here unless SetOutputFolder points elsewhere.
  TempFolder dossier;
  FakeWindow w;

  std::string Enregistrement(const std::string& nom, RecordShape r = {}) {
    // A shape whose generator gives 0 for channel 1, sample 1 is treated as unset and gets Onde; a
    // generator that really gives 0 there is also replaced.
    if (!r.voie(1, 1)) r.voie = Onde;
    // Derived files are named from this base, so "tir12" leads to tir12FFT.csv, tir12pondere.gvx
    // and the like.
    const std::string chemin = dossier / (nom + ".gvx");
    WriteRecord(chemin, r);
    return chemin;
  }
  std::string Charge(const std::string& nom = "tir12", RecordShape r = {}) {
    const std::string chemin = Enregistrement(nom, r);
    // The load goes through the fake window, so its panel fill and view 1 are logged like any
    // command's result.
    w(ChargeEnregistrement(chemin));
    return chemin;
  }
  bool Existe(const std::string& nom) const { return fs::exists(dossier.chemin() / nom); }
  void Efface(const std::string& nom) const { fs::remove(dossier.chemin() / nom); }
  // An output folder that cannot exist: its parent is a regular file.
  void SortieImpossible() {
    WriteFile(dossier / "plain", "x");
    // From here every export throws FileError; tests call SetOutputFolder("") to make the next
    // attempt succeed.
    SetOutputFolder(dossier / "plain");
  }
  // The sequence text is a header line followed by lines of two numbers separated by ';'.
  std::string Sequence(const std::string& texte) {
    const std::string chemin = dossier / "sequence.txt";
    WriteFile(chemin, texte);
    return chemin;
  }
};

TEST_F(Commands, PreconditionsWithoutARecord) {
  struct Cas {
    CommandResult (*commande)(TextesPanneau&);
    const char* message;
  };
  // The four analyses report the plain message, while the simulation's message also names the
  // firing sequence.
  for (const Cas& c : {Cas{FFTClick, "Sismic Signal not loaded"}, Cas{PonderationClick, "Sismic Signal not loaded"},
                       Cas{AccelerationClick, "Sismic Signal not loaded"},
                       Cas{DeplacementClick, "Sismic Signal not loaded"},
                       Cas{SimulationdusignalClick, "Sismic Signal or Blasting Sequence not loaded"}}) {
    // A fresh window for each case keeps one case's messages out of the next case's check.
    FakeWindow f;
    f(c.commande(f.panneau));
    EXPECT_EQ(f.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(f.vues.empty());
  }
  // "Filter Signal" without a record: nothing at all, even with bad band texts.
  w.panneau.EdtFinf = "x";
  // The filter command is the exception: with no record it stays silent and does not even read the
  // bad "x", so no ConversionError is thrown.
  w(FiltreClick(w.panneau));
  EXPECT_TRUE(w.messages.empty());
  EXPECT_TRUE(w.vues.empty());
  EXPECT_EQ(Etat.TypeAffichage, VueAucune);
  EXPECT_FALSE(Etat.FFTCalculee || Etat.PonderationCalculee || Etat.DeplacementCalcule ||
               Etat.AccelerationCalculee || Etat.SimulationCalculee);
  EXPECT_TRUE(FolderEntries(dossier.chemin()).empty());
}

TEST_F(Commands, SimulationNeedsASequence) {
  Charge();
  // Without a sequence the simulation is refused; the only view logged is the 1 from the load.
  w(SimulationdusignalClick(w.panneau));
  EXPECT_EQ(w.messages, std::vector<std::string>{"Sismic Signal or Blasting Sequence not loaded"});
  EXPECT_EQ(w.vues, std::vector<int32_t>{1});
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
  Squencedetir1Click(Sequence("h\n1;0\n"));
  // With the sequence loaded the simulation adds no new message, sets VueSimulee and writes
  // tir12simule.gvx.
  w(SimulationdusignalClick(w.panneau));
  EXPECT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(Etat.TypeAffichage, VueSimulee);
  EXPECT_TRUE(Existe("tir12simule.gvx"));
}

TEST_F(Commands, LoadSequence) {
  // This dirty state stands for an earlier record: the load must clear the computed flags and the
  // stale samples, yet keep the firing sequence and its start times.
  Etat.FFTCalculee = Etat.PonderationCalculee = Etat.SimulationCalculee = true;
  Etat.SequenceChargee = true;
  Etat.TempsDeDepart[0] = 42;
  Etat.VoieRadiale[5000] = 9;  // left by a longer record
  RecordShape r;
  r.n = 1000;
  const std::string chemin = Charge("tir12", r);
  EXPECT_TRUE(Etat.SignalCharge);
  EXPECT_FALSE(Etat.FFTCalculee || Etat.PonderationCalculee || Etat.SimulationCalculee);
  EXPECT_TRUE(Etat.SequenceChargee);
  EXPECT_EQ(Etat.TempsDeDepart[0], 42);
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
  EXPECT_EQ(Etat.CheminEnregistrement, chemin);
  EXPECT_EQ(Etat.PasFrequence, 0.25);
  // Sample 5000 lies past this 1000-sample record, so only the load's reset can have zeroed it.
  EXPECT_EQ(Etat.VoieRadiale[5000], 0);
  EXPECT_EQ(Etat.VoieRadiale[10], Onde(1, 10));
  EXPECT_EQ(w.infos, 1);
  EXPECT_EQ(w.vues, std::vector<int32_t>{1});
  // The browser closed without a choice: nothing happens.
  w(ChargeEnregistrement(""));
  // An empty path returns without a throw and without asking for a view, so the log keeps only the
  // first load's view.
  EXPECT_EQ(w.vues.size(), 1u);
}

// A load that fails keeps its reset but leaves no record to analyse: nothing
// can be derived from a half-read header.
TEST_F(Commands, FailedLoadKeepsTheResetAndLeavesNoRecord) {
  RecordShape trop;
  trop.n = 32769;  // refused: more than the channels hold
  const std::string refuse = dossier / "long.gvx";
  // This hand-written header declares the over-long length, so the load is refused while it reads
  // the header.
  WriteFile(refuse, "\"uc\",\"\"\r\n\r\n12,3,18,10,30,7,5\r\n0,0,2048,32769\r\n\r\n\r\n0.125\r\n");
  for (const std::string& chemin : {std::string(dossier / "missing.gvx"), refuse}) {
    SCOPED_TRACE(chemin);
    // Before each failed load, a good record with computed spectra and the spectra view is set up,
    // and the logs are cleared. What follows then shows only what the failed load did.
    Charge();
    w(FFTClick(w.panneau));
    Etat.TypeAffichage = VueSpectres;
    w.vues.clear();
    w.messages.clear();
    w.infos = 0;
    // The throw comes after the reset: the flags are cleared, the view kind is back to the raw
    // signal and the samples are zeroed. The window never sees a result, so no panel fill or view
    // is logged.
    EXPECT_THROW(w(ChargeEnregistrement(chemin)), Error);
    EXPECT_FALSE(Etat.SignalCharge);
    EXPECT_FALSE(Etat.FFTCalculee);
    EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
    EXPECT_EQ(Etat.VoieRadiale[10], 0);
    EXPECT_EQ(w.infos, 0);
    EXPECT_TRUE(w.vues.empty());
    // Every command that needs a record refuses; nothing is written.
    const auto avant = FolderEntries(dossier.chemin());
    for (auto commande : {FFTClick, PonderationClick, AccelerationClick, DeplacementClick}) w(commande(w.panneau));
    w(FiltreClick(w.panneau));
    // Four messages, not five: the filter stays silent without a record.
    EXPECT_EQ(w.messages, std::vector<std::string>(4, "Sismic Signal not loaded"));
    EXPECT_EQ(FolderEntries(dossier.chemin()), avant);
    EXPECT_TRUE(w.vues.empty());
  }
}

// A record without samples cannot be shown: the load says so and leaves no
// record, so nothing is derived from it.
TEST_F(Commands, RecordWithoutSamplesIsNotShown) {
  RecordShape vide;
  vide.n = 0;
  // A zero-length record produces this message instead of a view; SignalCharge stays false, so
  // later commands refuse.
  Charge("vide", vide);
  EXPECT_EQ(w.messages, std::vector<std::string>{"Incorrect Signal : unable to show the signal"});
  EXPECT_FALSE(Etat.SignalCharge);
  EXPECT_TRUE(w.vues.empty());
  EXPECT_EQ(w.infos, 0);
  w(PonderationClick(w.panneau));
  EXPECT_EQ(w.messages.back(), "Sismic Signal not loaded");
  EXPECT_EQ(FolderEntries(dossier.chemin()), std::vector<std::string>{"vide.gvx"});
}

TEST_F(Commands, SpectraAreComputedAndWrittenOncePerRecord) {
  Charge();
  w(FFTClick(w.panneau));
  EXPECT_TRUE(Etat.FFTCalculee);
  EXPECT_EQ(Etat.TypeAffichage, VueSpectres);
  ASSERT_TRUE(Existe("tir12FFT.csv"));
  Efface("tir12FFT.csv");
  // The second click draws again (view 3) but does not rewrite the deleted file, since FFTCalculee
  // is already set.
  w(FFTClick(w.panneau));
  EXPECT_FALSE(Existe("tir12FFT.csv"));
  // Setting zero asks for view 1 and clears the flag, so the next click writes the file again;
  // this gives the logged views 1, 3, 3, 1, 3.
  w(Recalagezero1Click(w.panneau));
  w(FFTClick(w.panneau));
  EXPECT_TRUE(Existe("tir12FFT.csv"));
  EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 3, 3, 1, 3}));
}

TEST_F(Commands, FailedSpectrumFileLeavesTheFlagClear) {
  Charge();
  SortieImpossible();
  // A failed spectrum export leaves FFTCalculee clear and asks for no view, so the next click
  // after the folder is restored writes the file.
  EXPECT_THROW(w(FFTClick(w.panneau)), FileError);
  EXPECT_FALSE(Etat.FFTCalculee);
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
  EXPECT_EQ(w.vues, std::vector<int32_t>{1});
  SetOutputFolder("");
  w(FFTClick(w.panneau));
  EXPECT_TRUE(Existe("tir12FFT.csv"));
}

TEST_F(Commands, WeightingBeforeSpectra) {
  Charge();
  w(PonderationClick(w.panneau));
  // Weighting computes the spectra first, so both flags are set by one click.
  EXPECT_TRUE(Etat.FFTCalculee && Etat.PonderationCalculee);
  EXPECT_TRUE(Existe("tir12pondere.gvx"));
  EXPECT_EQ(Etat.TypeAffichage, VuePonderee);
  // 8 Hz (bin 32) has seismic weight 1; 40 Hz (bin 160) 0.75.
  const TComplex s = Etat.DFTRadiale[160];
  Efface("tir12pondere.gvx");
  w(PonderationClick(w.panneau));  // draws again, exports nothing
  EXPECT_FALSE(Existe("tir12pondere.gvx"));
  EXPECT_EQ(Etat.DFTRadiale[160].Re, s.Re);  // not weighted twice
  w(FFTClick(w.panneau));  // the weighted spectra are drawn; the file is still owed
  EXPECT_EQ(Etat.DFTRadiale[160].Re, s.Re);  // held spectra not recomputed
  ASSERT_TRUE(Existe("tir12FFT.csv"));
  EXPECT_TRUE(Etat.FichierFFTEcrit);
  EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 4, 4, 3}));
  // The file holds the raw spectra, as a first "Frecuency Analysis" writes them.
  const std::string apresPonderation = ReadFile(dossier / "tir12FFT.csv");
  Efface("tir12FFT.csv");
  Charge();
  w(FFTClick(w.panneau));
  // Comparing with the file from a fresh load shows that the file written after weighting holds
  // the raw spectra.
  EXPECT_EQ(ReadFile(dossier / "tir12FFT.csv"), apresPonderation);
  Efface("tir12FFT.csv");
  w(FFTClick(w.panneau));  // written once per record
  EXPECT_FALSE(Existe("tir12FFT.csv"));
  // The weighted radial signal: 8 Hz kept, 40 Hz at 30/40.
  double reste = 0;
  // Samples 100 to 3999 are checked with a tolerance of 2 counts. The expected signal omits the
  // offset of 10 that Onde adds to channel 1.
  for (int i = 100; i < 4000; ++i) {
    const double t = i / 1024.0;
    const double attendu = 400 * std::sin(2 * M_PI * 8 * t + 1) + 0.75 * 150 * std::sin(2 * M_PI * 40 * t);
    reste = std::max(reste, std::fabs(Etat.VoiePondereeRadiale[i] - attendu));
  }
  EXPECT_LT(reste, 2.0);
}

TEST_F(Commands, FailedWeightingExportIsNotRetried) {
  Charge();
  SortieImpossible();
  EXPECT_THROW(w(PonderationClick(w.panneau)), FileError);
  // Unlike the spectra, PonderationCalculee stays set after a failed export, so the next click
  // only draws view 4 and writes nothing.
  EXPECT_TRUE(Etat.PonderationCalculee);
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
  SetOutputFolder("");
  w(PonderationClick(w.panneau));
  EXPECT_FALSE(Existe("tir12pondere.gvx"));
  EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 4}));
}

TEST_F(Commands, FilterLabelsAndRecomputation) {
  Charge();
  w(FiltreClick(w.panneau));
  EXPECT_TRUE(Existe("tir12filtre130Hz.gvx"));
  EXPECT_EQ(Etat.TypeAffichage, VueFiltree);
  Efface("tir12filtre130Hz.gvx");
  // The filter exports on every request, unlike the other derived signals.
  w(FiltreClick(w.panneau));  // every request exports again
  EXPECT_TRUE(Existe("tir12filtre130Hz.gvx"));
  w.panneau.EdtFinf = " 2";
  w.panneau.EdtFsup = "40";
  w(FiltreClick(w.panneau));
  // The leading space of " 2" shows up in the file name, so the band texts are put into it as
  // typed.
  EXPECT_TRUE(Existe("tir12filtre 240Hz.gvx"));
  EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 5, 5, 5}));
  // The shared raw spectra are not touched.
  EXPECT_FALSE(Etat.FFTCalculee);
  // The filter does not fill the shared raw spectra, so bin 32 stays 0 and FFTCalculee stays
  // clear.
  EXPECT_EQ(Etat.DFTRadiale[32].Re, 0);
}

TEST_F(Commands, FilterTextThatIsNotAWholeNumberStopsBeforeAnything) {
  Charge();
  w(FiltreClick(w.panneau));
  const TableauSignalsismique avant = Etat.VoieFiltreeRadiale;
  Etat.TypeAffichage = VueSpectres;
  const auto fichiers = FolderEntries(dossier.chemin());
  // A decimal, an empty text, a path-like text and a fraction are each refused with
  // ConversionError before any filtering, drawing or writing.
  for (const char* texte : {"1.5", "", "../x", "1/2"}) {
    w.panneau.EdtFinf = texte;
    EXPECT_THROW(w(FiltreClick(w.panneau)), ConversionError) << texte;
  }
  EXPECT_EQ(Etat.VoieFiltreeRadiale, avant);
  EXPECT_EQ(Etat.TypeAffichage, VueSpectres);
  EXPECT_EQ(FolderEntries(dossier.chemin()), fichiers);
  // Only the first, valid click logged a view; the refused ones added none.
  EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 5}));
}

TEST_F(Commands, FilteredSignalsStayWhenTheExportFails) {
  Charge();
  SortieImpossible();
  EXPECT_THROW(w(FiltreClick(w.panneau)), FileError);
  // The filtered samples were computed before the export failed and are kept, but the view kind is
  // not changed.
  EXPECT_NE(Etat.VoieFiltreeRadiale[500], 0);
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
  EXPECT_EQ(w.vues, std::vector<int32_t>{1});
}

// Displacement, acceleration and simulation: computed and exported once per
// record; a failed export leaves the flag clear so that the next run retries.
TEST_F(Commands, DerivedSignalsOncePerRecord) {
  // Each case pairs a command with its file, its once-per-record flag (as a pointer to member) and
  // its view kind.
  struct Cas {
    CommandResult (*commande)(TextesPanneau&);
    const char* fichier;
    bool EtatAnalyse::*drapeau;
    int32_t vue;
  };
  for (const Cas& c : {Cas{DeplacementClick, "tir12deplacement.gvx", &EtatAnalyse::DeplacementCalcule, 7},
                       Cas{AccelerationClick, "tir12acceleration.gvx", &EtatAnalyse::AccelerationCalculee, 6},
                       Cas{SimulationdusignalClick, "tir12simule.gvx", &EtatAnalyse::SimulationCalculee, 8}}) {
    SCOPED_TRACE(c.fichier);
    // Each case starts from a reset state and a fresh window, so the flags and views of the
    // previous case do not carry over.
    ReinitialiseEtat();
    FakeWindow f;
    f(ChargeEnregistrement(Enregistrement("tir12")));
    // The simulation needs a sequence; the other two commands run with it loaded too.
    Squencedetir1Click(Sequence("h\n1;0\n2;100\n"));
    SortieImpossible();
    EXPECT_THROW(f(c.commande(f.panneau)), FileError);
    EXPECT_FALSE(Etat.*c.drapeau);
    EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
    SetOutputFolder("");
    f(c.commande(f.panneau));
    EXPECT_TRUE(Etat.*c.drapeau);
    EXPECT_TRUE(Existe(c.fichier));
    Efface(c.fichier);
    f(c.commande(f.panneau));
    EXPECT_FALSE(Existe(c.fichier));
    f(Recalagezero1Click(f.panneau));
    EXPECT_FALSE(Etat.*c.drapeau);
    EXPECT_EQ(Etat.TypeAffichage, c.vue);  // "Setting Zero" keeps the view kind
    f(c.commande(f.panneau));
    EXPECT_TRUE(Existe(c.fichier));
    EXPECT_EQ(f.vues, (std::vector<int32_t>{1, c.vue, c.vue, 1, c.vue}));
    EXPECT_TRUE(f.messages.empty());
    // Removing the blocking file leaves the folder as it was before the case, apart from the files
    // it exported.
    fs::remove(dossier / "plain");
  }
}

TEST_F(Commands, DisplacementAfterSettingZeroUsesTheCorrectedSamples) {
  RecordShape r;
  // Every channel carries an extra offset of 1000 counts, which setting zero is expected to
  // reduce.
  r.voie = [](int c, int32_t i) { return Onde(c, i) + 1000; };
  Charge("tir12", r);
  w(DeplacementClick(w.panneau));
  const TableauSignalsismique brut = Etat.DeplacementRadial;
  w(Recalagezero1Click(w.panneau));
  w(DeplacementClick(w.panneau));
  EXPECT_NE(Etat.DeplacementRadial, brut);
  // Same as a record that never had the offset.
  const TableauSignalsismique corrige = Etat.DeplacementRadial;
  // Whatever offset remains on the radial channel after setting zero is measured here. A record
  // built with only that offset must give exactly the same displacement.
  const int32_t offsetRadial = Etat.VoieRadiale[0] - Onde(1, 0);
  ReinitialiseEtat();
  RecordShape sans;
  sans.voie = [offsetRadial](int c, int32_t i) { return Onde(c, i) + (c == 1 ? offsetRadial : 0); };
  Charge("autre", sans);
  w(DeplacementClick(w.panneau));
  EXPECT_EQ(Etat.DeplacementRadial, corrige);
}

// The meaningful part (0 .. TailleFFT-1) of a shorter record's results does
// not depend on what a longer record left in the arrays.
TEST_F(Commands, ShorterRecordAfterALongerOne) {
  RecordShape longue;
  longue.n = 20000;
  RecordShape courte;
  courte.n = 3000;
  // Only the first TailleFFT samples of the three result arrays are compared, since that part is
  // claimed not to depend on the longer record.
  auto Resultats = [] {
    std::vector<int32_t> r;
    for (const auto* a : {&Etat.DeplacementRadial, &Etat.AccelerationVerticale, &Etat.VoieSimuleeTransverse})
      r.insert(r.end(), a->begin(), a->begin() + Etat.TailleFFT);
    return r;
  };
  Squencedetir1Click(Sequence("h\n1;0\n2;37\n"));
  Charge("longue", longue);
  w(DeplacementClick(w.panneau));
  w(AccelerationClick(w.panneau));
  w(SimulationdusignalClick(w.panneau));
  Charge("courte", courte);
  w(DeplacementClick(w.panneau));
  w(AccelerationClick(w.panneau));
  w(SimulationdusignalClick(w.panneau));
  const auto apres = Resultats();
  ReinitialiseEtat();
  Squencedetir1Click(Sequence("h\n1;0\n2;37\n"));
  Charge("courte", courte);
  w(DeplacementClick(w.panneau));
  w(AccelerationClick(w.panneau));
  w(SimulationdusignalClick(w.panneau));
  // The short record's results after the long one must match those from a reset state with the
  // same sequence and record.
  EXPECT_EQ(apres, Resultats());
}

TEST_F(Commands, SimulationOfOneUndelayedChargeIsTheBandPassedRecord) {
  Charge();
  Squencedetir1Click(Sequence("h\n1;0\n"));
  w(SimulationdusignalClick(w.panneau));
  TableauSignalsismique attendu{};
  FiltreSignalSimule();
  // The expected array is rebuilt with the same two calls: FiltreSignalSimule, then FiltrageBande
  // of the vertical channel through MasqueSimulation.
  FiltrageBande(Etat.VoieVerticale, Etat.DFTFiltreeVerticale, Etat.MasqueSimulation, attendu);
  EXPECT_EQ(Etat.VoieSimuleeVerticale, attendu);
}

TEST_F(Commands, FiringSequenceCommand) {
  Etat.SimulationCalculee = true;
  // A cancelled choice loads nothing and leaves the earlier SimulationCalculee alone.
  Squencedetir1Click(std::nullopt);  // cancelled
  EXPECT_FALSE(Etat.SequenceChargee);
  EXPECT_TRUE(Etat.SimulationCalculee);
  // A failed read arms nothing, even after a good sequence: the simulation
  // refuses rather than run on a half-read table.
  Squencedetir1Click(Sequence("h\n1;0\n"));
  EXPECT_TRUE(Etat.SequenceChargee);
  // A bad number in a later sequence throws and clears both flags, while FichierSequence already
  // names the file.
  EXPECT_THROW(Squencedetir1Click(Sequence("h\n1;x\n")), ConversionError);
  EXPECT_FALSE(Etat.SequenceChargee);
  EXPECT_FALSE(Etat.SimulationCalculee);
  EXPECT_EQ(Etat.FichierSequence, dossier / "sequence.txt");
  Charge();
  w(SimulationdusignalClick(w.panneau));
  EXPECT_EQ(w.messages, std::vector<std::string>{"Sismic Signal or Blasting Sequence not loaded"});
  EXPECT_FALSE(Etat.SimulationCalculee);
  EXPECT_FALSE(Existe("tir12simule.gvx"));
  // The simulated radial channel is never filled, so its first 4096 samples stay 0.
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(Etat.VoieSimuleeRadiale[i], 0) << i;
}

TEST_F(Commands, UnitVelocityRecordExportsDoNotPileUpZeros) {
  RecordShape r;
  r.appareil = 106;
  Charge("tir12", r);
  const std::string ligne = Etat.LigneEnTete;
  // The filter runs twice, so a repeated export that added another zero to the header would show
  // up.
  for (auto commande : {PonderationClick, DeplacementClick, AccelerationClick, FiltreClick, FiltreClick})
    w(commande(w.panneau));
  for (const char* f : {"tir12pondere.gvx", "tir12deplacement.gvx", "tir12acceleration.gvx",
                        "tir12filtre130Hz.gvx"}) {
    const auto l = CrlfLines(ReadFile(dossier / f));
    // Each export's third line must be the record's header line with exactly one "0" appended.
    EXPECT_EQ(l[2], ligne + "0") << f;
    EXPECT_EQ(l[6], "0.0393") << f;
  }
}

// "Redraw Analysis" asks for the current kind as a redraw; whether it is
// drawn (not kinds 0 and 2, nor arrays of the record before) is the views'.
TEST_F(Commands, RedrawAndInitialSignal) {
  // For every kind 0 to 8, redraw returns the current kind with redraw set and no message, and
  // leaves TypeAffichage as it was.
  for (int32_t kind = 0; kind <= 8; ++kind) {
    FakeWindow f;
    Etat.TypeAffichage = kind;
    const CommandResult r = f(BtnRedessineClick(f.panneau));
    EXPECT_EQ(r.view, kind);
    EXPECT_TRUE(r.redraw);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(Etat.TypeAffichage, kind);
  }
  w(BtnSignalBrutClick(w.panneau));
  EXPECT_EQ(w.vues, std::vector<int32_t>{1});
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
}

TEST_F(Commands, ExportsIntoAnOutputFolder) {
  Charge();
  TempFolder sortie;
  SetOutputFolder(sortie.chemin().string());
  w(FFTClick(w.panneau));
  w(PonderationClick(w.panneau));
  w(FiltreClick(w.panneau));
  EXPECT_EQ(FolderEntries(sortie.chemin()),
            (std::vector<std::string>{"tir12FFT.csv", "tir12filtre130Hz.gvx", "tir12pondere.gvx"}));
  // With an output folder set, the record's own folder keeps only the record.
  EXPECT_EQ(FolderEntries(dossier.chemin()), std::vector<std::string>{"tir12.gvx"});
}

}  // namespace
}  // namespace gvx::testing

namespace gvx::testing {
namespace {

// The view kind each command asks to draw, and the kind it leaves set.
TEST_F(AnalysesTest, ViewKindAroundTheDrawing) {
  TempFolder dossier;
  WriteFile(dossier / "seq.txt", "h\n1;0\n");
  RecordShape r;
  r.voie = [](int c, int32_t i) { return c == 0 ? 0 : static_cast<int32_t>(std::lround(900 * std::sin(i * 0.1 * c))); };
  WriteRecord(dossier / "r.gvx", r);
  TextesPanneau panneau;
  std::vector<std::pair<int32_t, int32_t>> vues;  // (kind asked for, TypeAffichage then)
  // The sequence is loaded first so that the simulation later in the list runs instead of
  // refusing.
  Squencedetir1Click(dossier / "seq.txt");
  vues.emplace_back(ChargeEnregistrement(dossier / "r.gvx").view, Etat.TypeAffichage);
  for (auto c : {CourbeVitesseFrequenceMenuClick, FFTClick, PonderationClick, FiltreClick, AccelerationClick,
                 DeplacementClick, SimulationdusignalClick, BtnSignalBrutClick})
    vues.emplace_back(c(panneau).view, Etat.TypeAffichage);
  // Each command asks for the same kind it leaves in TypeAffichage: kinds 1 to 8 in the order of
  // the list, then 1 again.
  EXPECT_EQ(vues, (std::vector<std::pair<int32_t, int32_t>>{
                      {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {1, 1}}));
  EXPECT_EQ(Etat.TypeAffichage, VueSignalBrut);
}

TEST_F(AnalysesTest, VelocityFrequencyCommand) {
  FakeWindow w;
  // This value is set before the refused call to show that a refusal leaves the table alone.
  Etat.CourbeReglementaire[4] = {7, 7};
  // No record: the message of the other commands, and nothing drawn or set.
  w(CourbeVitesseFrequenceMenuClick(w.panneau));
  EXPECT_EQ(w.messages, std::vector<std::string>{"Sismic Signal not loaded"});
  EXPECT_TRUE(w.vues.empty());
  EXPECT_EQ(Etat.TypeAffichage, VueAucune);
  // A record: the three tables are filled from their own channels, every time.
  RecordShape r;
  r.voie = [](int c, int32_t i) {
    const int32_t periode = c == 1 ? 64 : c == 2 ? 32 : 16;  // lobes of 32, 16 and 8 samples
    return (i / (periode / 2)) % 2 ? -400 : 400;
  };
  FillState(r);
  Etat.CourbeReglementaire[4] = {7, 7};
  w(CourbeVitesseFrequenceMenuClick(w.panneau));
  EXPECT_EQ(w.vues, std::vector<int32_t>{2});
  EXPECT_EQ(Etat.TypeAffichage, VueVitesseFrequence);
  // A computed curve overwrites the table with these fixed limits, so the {7, 7} set at index 4
  // becomes {0, 0}.
  const std::pair<double, double> limite[5] = {{1, 2}, {5, 10}, {30, 10}, {100, 33.3}, {0, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Etat.CourbeReglementaire[i], limite[i]) << i;
  // Lobes of L samples between samples of the other sign: d = L + 1.
  for (const auto& [table, frequence] : {std::pair{&Etat.CourbeVFRadiale, 1024.0 / (2 * 33)},
                                         std::pair{&Etat.CourbeVFVerticale, 1024.0 / (2 * 17)},
                                         std::pair{&Etat.CourbeVFTransverse, 1024.0 / (2 * 9)}}) {
    EXPECT_DOUBLE_EQ((*table)[0].first, frequence);
    EXPECT_DOUBLE_EQ((*table)[0].second, 400 * 0.0625 * 0.254);
  }
  // With the radial channel all zero, the first point's frequency becomes 0, which shows that each
  // call refills the tables.
  Etat.VoieRadiale.fill(0);
  w(CourbeVitesseFrequenceMenuClick(w.panneau));
  EXPECT_EQ(Etat.CourbeVFRadiale[0].first, 0);
}

}  // namespace
}  // namespace gvx::testing
