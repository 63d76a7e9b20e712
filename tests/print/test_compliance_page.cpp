// "Print" of the compliance chart: one portrait page in the frame of the
// other views; nothing once "Setting Zero" has left its verdict behind.
#include <gtest/gtest.h>

#include <string>

#include "analyses/Commands.h"
#include "common/Errors.h"
#include "print/PrintView.h"
#include "views/ComplianceView.h"
#include "views/ViewKinds.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

TEST_F(PageTest, ComplianceChartOnOnePage) {
  // One radial half-period of 32 sample steps (16 Hz).
  for (size_t i = 1000; i < 1031; ++i) Etat.VoieRadiale[i] = i == 1015 ? 400 : 200;
  Etat.Fallbacks.statedRate = Etat.FrequenceEchantillonnage;
  p.RegleConformite = "din4150-3-line2";
  ConformiteClick(p);
  const ViewKind& vue = *FindViewKind(VueConformite);
  PrintView(job, p, vue);
  EXPECT_TRUE(job.portrait);
  EXPECT_EQ(job.begun, 1);
  EXPECT_EQ(job.ended, 1);
  EXPECT_EQ(Page().Polylines().at(0).points.front(), (Pt{236, 236}));  // the frame first
  EXPECT_TRUE(TextAt(Page(), "Compliance chart: din4150-3-line2").has_value());
  // Everything inside the frame, below its headings.
  for (const auto& t : Page().Texts()) {
    EXPECT_GT(t.x, 236) << t.text;
    EXPECT_LT(t.y, 6614) << t.text;
  }
  for (const auto& r : Page().Rects()) EXPECT_GT(r.y1, 2173);

  Recalagezero1Click(p);
  job = RecordingJob{};
  try {
    PrintView(job, p, vue);
    ADD_FAILURE() << "printed";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Nothing to print: the compliance verdict and its points have not been computed for the record as "
                 "it stands; run the command again first");
  }
  EXPECT_EQ(job.begun, 0);
}
