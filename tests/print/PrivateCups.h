#pragma once
// A print server of the test's own: cupsd started by hand (there is no service
// manager) with its configuration, spool and socket in a scratch folder, and a
// CUPS-PDF queue on it. Nothing of the machine's own printing is touched; the
// process's CUPS_SERVER points at the private socket from start-up (Aim), so
// that no print code ever asks the machine's own server for printers. Needs root (cupsd and the cups-pdf backend run as root)
// and the cups and printer-driver-cups-pdf packages.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/RunProgram.h"


namespace gvx::test {

class PrivateCups {
 public:
  static constexpr const char* kQueue = "GVXPDF";

  // The one server of this process, started on first use.
  static PrivateCups& Instance() {
    static PrivateCups cups;
    return cups;
  }
  // Points this process's printing at the private socket; call before any
  // print code runs (the CUPS library keeps the first server it was given).
  static void Aim() { ::setenv("CUPS_SERVER", Socket().c_str(), 1); }

  // Empty when the server runs with its queue, else why it could not start.
  const std::string& Problem() const { return problem_; }

  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

 private:
  PrivateCups() { problem_ = Start(); }

  std::string Start() {
    namespace fs = std::filesystem;
    const char* cupsd = "/usr/sbin/cupsd";
    const char* ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (!fs::exists(cupsd)) return "cupsd is not installed (Debian package cups)";
    if (!fs::exists("/usr/lib/cups/backend/cups-pdf") || !fs::exists(ppd))
      return "the CUPS-PDF printer is not installed (Debian package printer-driver-cups-pdf)";
    if (::geteuid() != 0) return "cupsd and the cups-pdf backend need root";

    dir_ = Folder();
    std::error_code ec;
    fs::remove_all(dir_, ec);  // left by an earlier process of the same id
    if (!fs::create_directory(dir_, ec)) return "no scratch folder for cupsd";
    for (const char* d : {"root", "spool", "cache", "state", "log", "tmp"}) fs::create_directories(dir_ / d);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Filters run as lp and write their temporary files here.
    fs::permissions(dir_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    socket_ = Socket();
    std::ofstream(dir_ / "cups-files.conf") << "ServerRoot " << (dir_ / "root").string() << "\n"
                                            << "RequestRoot " << (dir_ / "spool").string() << "\n"
                                            << "TempDir " << (dir_ / "tmp").string() << "\n"
                                            << "CacheDir " << (dir_ / "cache").string() << "\n"
                                            << "StateDir " << (dir_ / "state").string() << "\n"
                                            << "AccessLog " << (dir_ / "log/access_log").string() << "\n"
                                            << "ErrorLog " << (dir_ / "log/error_log").string() << "\n"
                                            << "PageLog " << (dir_ / "log/page_log").string() << "\n";
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                       << "LogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                                       << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";

    const std::string c = (dir_ / "cupsd.conf").string(), s = (dir_ / "cups-files.conf").string();
    char* argv[] = {const_cast<char*>(cupsd), const_cast<char*>("-f"), const_cast<char*>("-c"), const_cast<char*>(c.c_str()),
                    const_cast<char*>("-s"), const_cast<char*>(s.c_str()), nullptr};
    // cupsd ends with the test process, even one that aborts; its output
    // streams must not hold the test's open (a pipe would never end).
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) return "cupsd could not be started";
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      const int nul = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(nul, fd);
      ::execv(cupsd, argv);
      ::_exit(127);
    }
    // Ready when its socket takes connections (a few tenths of a second).
    bool ready = false;
    for (int k = 0; k < 200 && !ready; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return "cupsd stopped at once: " + gvxtest::FileText(dir_ / "log/error_log");
      }
      ready = Connects();
    }
    if (!ready) return "cupsd did not open its socket within 10 s";

    Aim();
    const auto r = gvxtest::RunProgram(std::string("lpadmin -p ") + kQueue + " -v cups-pdf:/ -E -P " + ppd, {}, dir_);
    if (r.status != 0) return "lpadmin could not add the CUPS-PDF queue: " + r.err;
    return {};
  }

  // Short enough for a socket address whatever TMPDIR says.
  static std::filesystem::path Folder() { return "/tmp/gvx-cupsd-" + std::to_string(::getpid()); }
  static std::string Socket() { return (Folder() / "cups.sock").string(); }

  bool Connects() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    socket_.copy(a.sun_path, sizeof a.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
  }

  std::filesystem::path dir_;
  std::string socket_;
  pid_t pid_ = -1;
  std::string problem_;
};

}  // namespace gvx::test
