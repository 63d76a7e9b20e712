// The records given that are blasts: each file once, however it is reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blasts/BlastsOnce.h"

namespace fs = std::filesystem;
using namespace gvx;

TEST(BlastsOnce, AFileReachedAgainIsLeftOutAndNamed) {
  std::string pattern = (fs::temp_directory_path() / "gvx-once-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const std::string a = (folder / "a.gvx").string(), b = (folder / "b.gvx").string();
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  fs::create_symlink(a, folder / "link.gvx");
  const std::string link = (folder / "link.gvx").string(), gone = (folder / "gone.gvx").string();

  const blasts::BlastsGiven given = blasts::BlastsOnce({a, link, b, a, gone, gone});
  // A file that cannot be examined stays, for the reader to report.
  EXPECT_EQ(given.kept, (std::vector<std::string>{a, b, gone, gone}));
  ASSERT_EQ(given.problems.size(), 2u);
  EXPECT_EQ(given.problems[0].kind, ProblemKind::Repeat);
  EXPECT_EQ(given.problems[0].text, link + ": the same file as " + a);
  EXPECT_EQ(given.problems[1].kind, ProblemKind::Repeat);
  EXPECT_EQ(given.problems[1].text, a + ": given again");
  fs::remove_all(folder);
}
