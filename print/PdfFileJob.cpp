#include "print/PdfFileJob.h"

#include <QHashFunctions>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "canvas/QPainterCanvas.h"
#include "common/Errors.h"
#include "common/TempFile.h"

namespace gvx {

namespace {

// The bytes Qt's PDF engine writes, on to an output's descriptor. The
// engine states the time it ran as the creation date near the file's start;
// with a date to state instead, the bytes are held until that date has
// passed and it is replaced by one of the same length, so that every offset
// the engine counts stays right.
class PdfStream : public QIODevice {
 public:
  PdfStream(int fd, std::string date) : fd_(fd), date_(std::move(date)) { held_ = !date_.empty(); }

  bool isSequential() const override { return true; }
  // errno of the first write that failed, 0 when none did.
  int Failure() const { return failure_; }
  // Sends what is still held (a file without a date).
  void Release() {
    if (held_) Send(pending_.data(), pending_.size());
    held_ = false;
    pending_.clear();
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (failure_) return -1;
    if (!held_) {
      Send(data, static_cast<size_t>(len));
    } else {
      pending_.append(data, static_cast<size_t>(len));
      Replace();
    }
    return failure_ ? -1 : len;
  }

 private:
  void Send(const char* data, size_t n) {
    if (failure_ || n == 0) return;
    if (!WriteAll(fd_, data, n)) failure_ = errno ? errno : EIO;
  }
  // Once the engine's date is whole in the held bytes: the date replaced,
  // the bytes sent. An engine that states none within the file's first
  // bytes has its bytes sent as they are.
  void Replace() {
    static constexpr std::string_view kKey = "/CreationDate (D:";
    const size_t key = pending_.find(kKey);
    if (key == std::string::npos) {
      if (pending_.size() > 65536) Release();
      return;
    }
    const size_t start = key + kKey.size() - 2;  // at "D:"
    const size_t end = pending_.find(')', start);
    if (end == std::string::npos) return;
    // "D:" and 14 digits, then "Z" or an offset "+HH'MM'": the offset
    // becomes "+00'00'", the same length.
    const std::string stated = pending_.substr(start, end - start);
    if (stated.size() >= 17) {
      const std::string zone = stated.size() == 17 ? "Z" : "+00'00'";
      const std::string replaced = date_ + zone;
      if (replaced.size() == stated.size()) pending_.replace(start, stated.size(), replaced);
    }
    Release();
  }

  int fd_;
  std::string date_;
  bool held_;
  std::string pending_;
  int failure_ = 0;
};

}  // namespace

std::string PdfDateOfEpoch(const char* value) {
  if (!value || !*value) return {};
  const char* end = value + std::strlen(value);
  long long seconds = 0;
  const auto [p, ec] = std::from_chars(value, end, seconds);
  // 253402300799: the last second of 9999, the last year of four digits.
  if (ec != std::errc() || p != end || seconds < 0 || seconds > 253402300799LL) return {};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) return {};
  char text[80];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

struct PdfFileJob::Open {
  Output output;
  std::unique_ptr<PdfStream> stream;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  std::unique_ptr<QPainterCanvas> canvas;
};

PdfFileJob::PdfFileJob(PdfFile file) : file_(std::move(file)) {}

PdfFileJob::~PdfFileJob() { Abandon(); }

namespace {

[[noreturn]] void Failed(const PdfFile& f, int error) {
  const std::string& name = f.shown.empty() ? f.path : f.shown;
  throw FileError(std::string("Cannot write the ") + f.what + " '" + name + "'" +
                  (error ? std::string(": ") + std::strerror(error) : std::string()));
}

}  // namespace

Canvas& PdfFileJob::Begin() {
  Abandon();
  auto o = std::make_unique<Open>();
  if (!OpenOutput(file_.path, o->output)) Failed(file_, errno);
  open_ = std::move(o);
  std::string date = PdfDateOfEpoch(std::getenv("SOURCE_DATE_EPOCH"));
  // The engine writes its fonts in the order of a hash table, whose seed is
  // drawn anew in each process: a fixed seed gives the same order every run.
  if (!date.empty()) QHashSeed::setDeterministicGlobalSeed();
  open_->stream = std::make_unique<PdfStream>(open_->output.fd, std::move(date));
  open_->stream->open(QIODevice::WriteOnly);
  open_->writer = std::make_unique<QPdfWriter>(open_->stream.get());
  QPdfWriter& pdf = *open_->writer;
  pdf.setPageSize(QPageSize(file_.paper));
  pdf.setPageOrientation(QPageLayout::Portrait);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setResolution(file_.dpi);
  pdf.setCreator(QString::fromUtf8(file_.creator));
  pdf.setTitle(QString::fromStdString(file_.title));
  if (!open_->painter.begin(&pdf)) {
    Abandon();
    Failed(file_, 0);
  }
  open_->canvas = std::make_unique<QPainterCanvas>(open_->painter);
  return *open_->canvas;
}

Canvas& PdfFileJob::NewPage() {
  if (!open_) throw Error("The print job was not begun");
  // Each page starts from a new canvas's settings.
  open_->canvas.reset();
  if (!open_->writer->newPage() || open_->stream->Failure()) {
    const int e = open_->stream->Failure();
    Abandon();
    Failed(file_, e);
  }
  open_->canvas = std::make_unique<QPainterCanvas>(open_->painter);
  return *open_->canvas;
}

void PdfFileJob::End() {
  if (!open_) throw Error("The print job was not begun");
  open_->canvas.reset();
  const bool ended = open_->painter.end();
  open_->stream->Release();
  const int e = open_->stream->Failure();
  if (!ended || e) {
    Abandon();
    Failed(file_, e);
  }
  open_->writer.reset();
  open_->stream.reset();
  Output output = open_->output;
  open_.reset();
  if (!FinishOutput(output)) Failed(file_, errno);
}

void PdfFileJob::Abandon() {
  if (!open_) return;
  open_->canvas.reset();
  if (open_->painter.isActive()) open_->painter.end();
  open_->writer.reset();
  open_->stream.reset();
  AbandonOutput(open_->output);
  open_.reset();
}

}  // namespace gvx
