// The one parser of gvx's commands and the help it writes from the same table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace {

using gvx::cli::CommandLine;
using Words = std::vector<std::string>;

// Option callbacks write into this; steps keeps each option's effect in the order the parse
// reached it, so a test can check the order as well as the values.
struct Given {
  std::vector<std::string> steps;  // what the options did, in order
  std::vector<std::string> arguments;
  int jobs = 0;
};

// The table is a function-local static, so every Help and Parse call in every test uses the same
// rows. The --hidden row has a null label and does not appear in the expected help.
const CommandLine<Given>& Line() {
  static const CommandLine<Given> line{
      .command = "demo",
      .preamble = "usage: gvx demo [options] FILE...\n\n",
      .column = 10,
      .options =
          {
              {.names = "--zero",
               .label = "--zero",
               .help = "first line\nsecond line",
               .take = [](Given& g, const std::string& name, const Words&) {
                 // The name passed in is the word as it was typed, so a flag can record itself.
                 g.steps.push_back(name);
                 return std::string();
               }},
              {.names = "--band",
               .label = "--band LOW HIGH",
               .help = "\nwider than its column",
               .values = 2,
               .take = [](Given& g, const std::string&, const Words& v) {
                 // A nonempty return refuses the value; the refusal test expects this text after
                 // "gvx demo: " on standard error, with status 2.
                 if (v[1] == "bad") return std::string("--band: HIGH is bad");
                 g.steps.push_back(v[0] + "-" + v[1]);
                 return std::string();
               },
               .missing = "--band needs LOW and HIGH"},
              {.names = "--hidden",
               .label = nullptr,
               .help = "",
               .take = [](Given& g, const std::string&, const Words&) {
                 g.steps.push_back("hidden");
                 return std::string();
               }},
              {.names = "-j",
               .label = "-j N",
               .help = "workers",
               .values = 1,
               .take = [](Given& g, const std::string&, const Words& v) {
                 // Only "4" is accepted. "-jx" (value joined) fails here, and a bare "-j" fails
                 // with the missing text, so both cases print "-j needs 4".
                 g.jobs = v[0] == "4" ? 4 : 0;
                 return std::string(g.jobs ? "" : "-j needs 4");
               },
               .missing = "-j needs 4",
               .joined = true},
              gvx::cli::EndRow<Given>("--", "ends the options"),
              gvx::cli::HelpRow<Given>(),
              gvx::cli::VersionRow<Given>(),
          },
      .epilogue = "\nThe end.\n",
      .argument = [](Given& g, const std::string& word, bool afterEnd) {
        // afterEnd is set for words that follow "--". The prefix lets the tests tell those words
        // from ordinary arguments.
        g.arguments.push_back(afterEnd ? "after:" + word : word);
        return std::string();
      },
      .dashIsOption = true};
  return line;
}

// What stderr received while `f` ran.
template <typename F>
std::string Stderr(F f) {
  // Flushing first keeps text buffered earlier out of the captured output.
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(CommandLine, HelpIsWrittenFromTheTable) {
  // Each label is indented two spaces and padded to column 10. A label of ten characters or more
  // ("-h, --help") is followed by one space instead. A help text starting with a newline
  // ("--band") moves to the next line. Continuation lines are indented to column 12.
  EXPECT_EQ(Line().Help(),
            "usage: gvx demo [options] FILE...\n"
            "\n"
            "  --zero    first line\n"
            "            second line\n"
            "  --band LOW HIGH\n"
            "            wider than its column\n"
            "  -j N      workers\n"
            "  --        ends the options\n"
            "  -h, --help this text\n"
            "  --version the version of gvx\n"
            "\n"
            "The end.\n");
}

TEST(CommandLine, OptionsActInTheOrderGivenAndTakeTheirValues) {
  Given g;
  // Trace: "a" is an argument, "--band" takes "1" and "30" to give "1-30", and "-j4" carries its
  // value joined. After "--", both "--zero" and "-" are arguments even though dashIsOption is set.
  ASSERT_EQ(Line().Parse({"a", "--band", "1", "30", "--zero", "--hidden", "-j4", "b", "--", "--zero", "-"}, g), 0);
  EXPECT_EQ(g.steps, (Words{"1-30", "--zero", "hidden"}));
  EXPECT_EQ(g.arguments, (Words{"a", "b", "after:--zero", "after:-"}));
  EXPECT_EQ(g.jobs, 4);
  Given h;
  // The same option, with its value as the next word instead of joined.
  ASSERT_EQ(Line().Parse({"-j", "4"}, h), 0);
  EXPECT_EQ(h.jobs, 4);
}

// Each refusal: the reason, a blank line and the help on standard error, status 2.
TEST(CommandLine, BadUsageNamesTheReasonBeforeTheHelp) {
  const struct {
    Words args;
    const char* reason;
  } cases[] = {
      {{"--band", "1"}, "--band needs LOW and HIGH"},
      {{"--band", "1", "bad"}, "--band: HIGH is bad"},
      {{"--frob"}, "unknown option '--frob'"},
      {{"-"}, "unknown option '-'"},
      {{"-jx"}, "-j needs 4"},
      {{"-j"}, "-j needs 4"},
      {{"--version"}, "unknown option '--version'"},
      {{"--zero", "--frob", "--help"}, "unknown option '--frob'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Given g;
    int status = 0;
    const std::string err = Stderr([&] { status = Line().Parse(c.args, g); });
    EXPECT_EQ(status, 2);
    // The expected help is taken from the same table, so it follows any change to the rows. In the
    // last case "--frob" is refused before "--help" is reached.
    EXPECT_EQ(err, "gvx demo: " + std::string(c.reason) + "\n\n" + Line().Help());
  }
}

TEST(CommandLine, HelpStopsTheParseWithNothingOnStandardError) {
  Given g;
  int status = 0;
  const std::string err = Stderr([&] { status = Line().Parse({"--zero", "-h", "--frob"}, g); });
  // Help returns -1 and stops the parse. "--zero" has already acted, and "--frob" after "-h" is
  // never examined.
  EXPECT_EQ(status, -1);
  EXPECT_EQ(err, "");
  EXPECT_EQ(g.steps, (Words{"--zero"}));
}
