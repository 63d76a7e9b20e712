// gvx-app and `gvx open` as programs: usage, and no display.
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"

namespace gvx::apptest {

namespace fs = std::filesystem;

class ProgramTest : public QObject {
  Q_OBJECT

  fs::path gvx_, app_, exemple_;
  QTemporaryDir scratch_;

  // An unset or empty variable gives an empty path, so initTestCase's existence check fails.
  static fs::path Variable(const char* nom) {
    const char* v = std::getenv(nom);
    return v && *v ? fs::path(v) : fs::path();
  }
  // The environment prefix goes before the quoted program, making one shell command such as "env
  // -u DISPLAY '…/gvx-app'", run with scratch_ as its folder.
  gvxtest::ProgramRun Lance(const std::string& environnement, const fs::path& programme,
                            const std::vector<std::string>& args) {
    return gvxtest::RunProgram(environnement + " " + gvxtest::ShellQuote(programme.string()), args,
                               scratch_.path().toStdString());
  }

 private slots:
  void initTestCase() {
    gvx_ = Variable("GVX_BIN");
    // gvx-app is expected in the same folder as gvx.
    app_ = gvx_.parent_path() / "gvx-app";
    exemple_ = Variable("GVX_EXAMPLES") / "quarry_blast_1024hz.gvx";
    QVERIFY(fs::exists(gvx_) && fs::exists(app_) && fs::exists(exemple_));
  }

  void sansAffichage_data() {
    QTest::addColumn<QString>("environnement");
    QTest::addColumn<bool>("parGvx");
    // The first removes every display setting; the second names display :93, where no server is
    // expected.
    const char* sansRien = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    const char* serveurAbsent = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:93";
    QTest::newRow("gvx-app, no display set") << sansRien << false;
    QTest::newRow("gvx open, no display set") << sansRien << true;
    QTest::newRow("gvx-app, display without a server") << serveurAbsent << false;
  }
  // Without a display: one line naming gvx and status 1, not Qt's abort.
  void sansAffichage() {
    QFETCH(QString, environnement);
    QFETCH(bool, parGvx);
    const auto r = parGvx ? Lance(environnement.toStdString(), gvx_, {"open", exemple_.string()})
                          : Lance(environnement.toStdString(), app_, {exemple_.string()});
    QCOMPARE(r.status, 1);
    // rfind at position 0 is a starts-with test: the line must open with the program's name.
    QVERIFY2(r.err.rfind("gvx-app: no display", 0) == 0, r.err.c_str());
    QVERIFY2(r.err.find("'gvx'") != std::string::npos, r.err.c_str());
    // Exactly one newline: the whole error is a single line.
    QCOMPARE(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }

  void usage() {
    auto r = Lance("", gvx_, {"open", "--help"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.rfind("usage: gvx open [RECORD]", 0) == 0, r.out.c_str());
    r = Lance("", app_, {"--help"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.rfind("usage: gvx-app [RECORD]", 0) == 0, r.out.c_str());
    // Two records on the command line is a usage error, status 2, checked under the offscreen
    // platform so a display is not the cause.
    r = Lance("QT_QPA_PLATFORM=offscreen", app_, {exemple_.string(), exemple_.string()});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.find("one record at a time") != std::string::npos, r.err.c_str());
  }
};

}  // namespace gvx::apptest

QObject* NewProgramTest() { return new gvx::apptest::ProgramTest; }

#include "test_program.moc"
