// The frame and headings of every report page, at 600 dots per inch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/ImprimeCadre.h"
#include "views/AfficheInfos.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

// Fixture that prints a page holding only the frame and its headings, then reads the headings back
// from the recording canvas by their position.
class Frame : public PageTest {
 protected:
  // A page with the frame alone, as every report begins; keeps the scale the
  // page handed to its drawing.
  void Print() {
    // The drawing callback draws nothing; it only keeps the scale PrintPage hands it, so the test
    // can check the 600 dpi factors.
    PrintPage(job, p, [this](Canvas&, const PageScale& page) { scale = page; });
  }
  // Finds the text drawn at x = 354 and exactly height y. It returns "(none)" when nothing is
  // there, so an empty result means a heading printed empty rather than a missing one.
  std::string HeadingAt(int32_t y) {
    for (auto& t : Page().Texts())
      if (t.x == 354 && t.y == y) return t.text;
    return "(none)";
  }
  PageScale scale;
};

}  // namespace

TEST_F(Frame, FrameAndHeadingsAt600Dpi) {
  Print();
  EXPECT_TRUE(job.portrait);
  EXPECT_EQ(job.begun, 1);
  EXPECT_EQ(job.ended, 1);
  EXPECT_DOUBLE_EQ(scale.FacteurX, 600 / 2.54);
  EXPECT_DOUBLE_EQ(scale.FacteurY, 600 / 2.54);

  const auto polylines = Page().Polylines();
  ASSERT_GE(polylines.size(), 3u);
  // At 600/2.54 dots per cm, 1 cm rounds to 236, 20 cm to 4724 and 28 cm to 6614. The two rules
  // below sit at 4.8 cm (1134) and 9.2 cm (2173).
  EXPECT_EQ(polylines[0].points, (std::vector<Pt>{{236, 236}, {4724, 236}, {4724, 6614}, {236, 6614}, {236, 236}}));
  EXPECT_EQ(polylines[1].points, (std::vector<Pt>{{236, 1134}, {4724, 1134}}));
  EXPECT_EQ(polylines[2].points, (std::vector<Pt>{{236, 2173}, {4724, 2173}}));
  for (const auto& s : Page().Lines()) {
    EXPECT_EQ(s.penWidth, 6);  // a quarter of a millimetre
    EXPECT_EQ(s.pen, clBlack);
  }

  // Memo lines at 1.2 cm + 0.7 i cm, base and offset rounded each on its own.
  const std::vector<std::string> memo = {"Sensor Location : ", "Distance :", "Single Charge :", "Total Charge : ",
                                         "Number of holes :"};
  // The base 1.2 cm is 283.46, which rounds to 283. The offset 0.7 cm is 165.35, which rounds to
  // 165, giving 448. Rounding the sum instead, 1.9 cm is 448.8, would give 449 and miss the
  // heading.
  const int32_t ys[] = {283, 448, 614, 779, 944};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(HeadingAt(ys[i]), memo[i]) << i;
  // The record number comes from Etat.NumeroEnregistrement; the date and hour come from the header
  // line set in SetUp.
  EXPECT_EQ(HeadingAt(1205), "Equipment Number : 5   /   Record Number : 12");
  EXPECT_EQ(HeadingAt(1370), "Date : 25/12/2017       Hour : 14 h 05 min");
  EXPECT_EQ(HeadingAt(1535).substr(0, 28), "Acoustic Channel : 94 dB at ");
  EXPECT_EQ(HeadingAt(1701).substr(0, 29), "Radial Channel : 0.0 mm/s at ");
  EXPECT_EQ(HeadingAt(1866).substr(0, 21), "Transverse Channel : ");
  EXPECT_EQ(HeadingAt(2031).substr(0, 19), "Vertical Channel : ");
  for (const auto& t : Page().Texts()) {
    EXPECT_EQ(t.fontName, "Arial");
    EXPECT_EQ(t.size, 10);
    EXPECT_EQ(t.colour, clBlack);
    EXPECT_EQ(t.background, clWhite);  // opaque white boxes
  }
  EXPECT_EQ(Page().PenColor(), clBlack);
  EXPECT_EQ(Page().FontSize(), 10);
}

TEST_F(Frame, HeadingValuesAndUnits) {
  struct Case {
    double coefAcoustique;
    int32_t equipment;
    int32_t acousticPeak, radialPeak;
    std::string acoustic, radial;
  };
  // An acoustic peak of 0 reads 94 dB and one of 2 reads 100 dB. A coefficient of 1.5 switches the
  // acoustic unit to kPa, and equipment 106 switches the ground channels to mg.
  const Case cases[] = {
      {1.0, 5, 0, 500, "Acoustic Channel : 94 dB at ", "Radial Channel : 12.7 mm/s at "},
      {1.0, 5, 2, 500, "Acoustic Channel : 100 dB at ", "Radial Channel : 12.7 mm/s at "},
      {1.5, 5, 1000, -500, "Acoustic Channel : 1.50 kPa at ", "Radial Channel : 12.7 mm/s at "},
      {1.0, 106, 2, 500, "Acoustic Channel : 100 dB at ", "Radial Channel : 50.0 mg à "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radial + c.acoustic);
    Etat.CoefAcoustique = c.coefAcoustique;
    Etat.NumeroAppareil = c.equipment;
    Etat.VoieAcoustique[1000] = c.acousticPeak;
    Etat.VoieRadiale[1000] = c.radialPeak;
    // The transverse channel gets the same peak, so its heading also carries a value in the unit
    // checked below.
    Etat.VoieTransverse[1000] = c.radialPeak;
    Print();
    EXPECT_EQ(HeadingAt(1535).substr(0, c.acoustic.size()), c.acoustic);
    EXPECT_EQ(HeadingAt(1701).substr(0, c.radial.size()), c.radial);
    // All three ground channels switch unit together.
    const std::string unit = c.equipment == 106 ? " mg à " : " mm/s at ";
    EXPECT_NE(HeadingAt(1866).find(unit), std::string::npos);
    EXPECT_NE(HeadingAt(2031).find(unit), std::string::npos);
    EXPECT_EQ(HeadingAt(2031).substr(HeadingAt(2031).size() - 3), " Hz");
    // The information panel shows the same peaks and frequencies.
    AfficheInfos(p);
    // The printed headings are built from the same strings AfficheInfos puts in the panel's
    // fields, so the two must agree.
    EXPECT_EQ(HeadingAt(1535), "Acoustic Channel : " + p.EdtAcoustique + " " + p.Label13 + " " + p.EdtFacous + " Hz");
    EXPECT_NE(HeadingAt(1701).find(p.EdtRadiale + " " + p.Label10.substr(0, p.Label10.find(' '))), std::string::npos);
    EXPECT_NE(HeadingAt(1701).find(" " + p.EdtFrad + " Hz"), std::string::npos);
  }
}

TEST_F(Frame, ShortMemoAndShortHeaderLinePrintEmptyFields) {
  p.Memo1 = {"Quarry north face", "120 m"};
  Etat.LigneEnTete = "12,25";
  Print();
  EXPECT_EQ(HeadingAt(283), "Quarry north face");
  EXPECT_EQ(HeadingAt(448), "120 m");
  EXPECT_EQ(HeadingAt(614), "");
  EXPECT_EQ(HeadingAt(944), "");
  // A header line with two fields leaves year, hour and minutes empty, while the fixed text around
  // them stays.
  EXPECT_EQ(HeadingAt(1370), "Date : 25/12/       Hour :  h  min");

  // Lines past the fifth are not printed.
  p.Memo1 = {"1", "2", "3", "4", "5", "6"};
  Print();
  EXPECT_FALSE(TextAt(Page(), "6"));
  EXPECT_EQ(HeadingAt(944), "5");
}
