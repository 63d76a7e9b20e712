#include "blasts/BlastTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/Conversions.h"
#include "common/Errors.h"

namespace gvx::blasts {

namespace {

// The columns the table may have; any other is ignored.
enum Column {
  File, Distance, Charge, Ppv, Overpressure, Location, Date, Instrument, Calibrated, MeasuredBy, AnalysedBy, Notes,
  ColumnCount
};
constexpr std::array<const char*, ColumnCount> kNames = {
    "file", "distance_m", "charge_kg", "ppv_mm_s", "overpressure_pa", "location", "date",
    "instrument", "calibrated", "measured_by", "analysed_by", "notes"};

// A table larger than this is not a table of blasts; refusing it bounds the
// memory a mistaken file can take.
constexpr std::uintmax_t kLargestTable = 64u << 20;

// The text read one CSV field at a time: nothing of a record is kept but
// what the caller copies, so a line of a million separators costs nothing.
class Fields {
 public:
  Fields(std::string_view text, char separator) : t_(text), sep_(separator) {}
  bool AtEnd() const { return i_ >= t_.size(); }
  // The line of the next character.
  int Line() const { return line_; }
  bool Unclosed() const { return unclosed_; }

  // The next field; `last` is set when its record ends after it (or the text
  // does, or a quoted field is left open: see Unclosed). A view into the text,
  // or into a buffer the next call reuses.
  std::string_view Next(bool& last) {
    std::string_view out;
    if (i_ < t_.size() && t_[i_] == '"') {
      // Quoted: up to the lone closing quote; "" is one quote.
      scratch_.clear();
      ++i_;
      for (;;) {
        const size_t quote = std::min(t_.find('"', i_), t_.size());
        const std::string_view run = t_.substr(i_, quote - i_);
        line_ += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
        scratch_.append(run);
        i_ = quote;
        if (i_ >= t_.size()) {
          unclosed_ = true;
          last = true;
          return {};
        }
        if (i_ + 1 < t_.size() && t_[i_ + 1] == '"') {
          scratch_ += '"';
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      // What follows the closing quote up to the separator joins the field.
      const size_t end = Unquoted();
      scratch_.append(t_.substr(i_, end - i_));
      i_ = end;
      out = scratch_;
    } else {
      const size_t end = Unquoted();
      out = t_.substr(i_, end - i_);
      i_ = end;
    }
    if (i_ >= t_.size()) {
      last = true;
    } else if (t_[i_] == sep_) {
      ++i_;
      last = false;
    } else {
      if (t_[i_] == '\r') ++i_;
      if (i_ < t_.size() && t_[i_] == '\n') ++i_;
      ++line_;
      last = true;
    }
    return out;
  }

  // Skips the line ends of empty lines, counting them.
  void SkipEmptyLines() {
    while (i_ < t_.size() && (t_[i_] == '\n' || t_[i_] == '\r')) {
      if (t_[i_] == '\r' && i_ + 1 < t_.size() && t_[i_ + 1] == '\n') ++i_;
      ++i_;
      ++line_;
    }
  }

 private:
  size_t Unquoted() const {
    size_t e = i_;
    while (e < t_.size() && t_[e] != sep_ && t_[e] != '\n' && t_[e] != '\r') ++e;
    return e;
  }

  std::string_view t_;
  size_t i_ = 0;
  int line_ = 1;
  char sep_;
  bool unclosed_ = false;
  std::string scratch_;
};

// The separator of the header line: the one of ',' and ';' it uses more
// outside quotes, ',' on a tie, as spreadsheets guess it.
char SeparatorOf(std::string_view t) {
  size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (const char c : t) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string_view Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Half a unit of the last digit of a number as written ("12.50" gives 0.005,
// "3e2" 50), relative to its value.
double Resolution(std::string_view t, char decimal, double value) {
  int fraction = 0, exponent = 0;
  size_t i = 0;
  bool after = false;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == decimal) after = true;
    else if (after && t[i] >= '0' && t[i] <= '9') ++fraction;
  }
  if (i < t.size()) {
    bool negative = false;
    for (++i; i < t.size(); ++i) {
      if (t[i] == '-') negative = true;
      else if (t[i] >= '0' && t[i] <= '9') exponent = std::min(exponent * 10 + (t[i] - '0'), 100000);
    }
    if (negative) exponent = -exponent;
  }
  return 0.5 * std::pow(10.0, static_cast<double>(exponent - fraction)) / value;
}

// A positive number of a column, or the reason it is not one (a BadValue).
bool Positive(std::string_view text, const char* name, char decimal, double& value, double& resolution,
              std::string& why) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) {
    why = std::string(name) + " is missing";
    return false;
  }
  if (!TryStrToFloat(t, value, decimal) || !std::isfinite(value)) {
    why = std::string(name) + " '" + Quotable(t) + "' is not a number" +
          (decimal == ',' ? " (the table separates its columns with ';': decimals take a comma)" : "");
    return false;
  }
  if (!(value > 0)) {
    why = std::string(name) + " must be above 0, not " + Quotable(t);
    return false;
  }
  if (value < DBL_MIN) {
    why = std::string(name) + " '" + Quotable(t) + "' is too small to compute with (below 2.2e-308)";
    return false;
  }
  resolution = Resolution(t, decimal, value);
  return true;
}

bool Positive(std::string_view text, const char* name, char decimal, double& value, std::string& why) {
  double resolution = 0;
  return Positive(text, name, decimal, value, resolution, why);
}

// A row left out: listed while the list is short, else counted.
void LeaveOut(BlastTable& table, ProblemKind kind, int line, std::string why) {
  if (table.problems.size() < kListedProblems)
    table.problems.push_back({kind, line, std::move(why)});
  else
    ++table.problemsUnlisted;
}

// The table refused as a whole, with nothing read.
BlastTable RefusedTable(BlastTable& table, int line, std::string why) {
  table.rows.clear();
  table.problems.assign(1, Problem{ProblemKind::Refused, line, std::move(why)});
  table.notes.clear();
  return std::move(table);
}

}  // namespace

BlastTable ParseBlastTable(std::string_view text) {
  BlastTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  table.separator = SeparatorOf(text);
  // Spreadsheets write a decimal comma where they separate columns with ';'.
  const char decimal = table.separator == ';' ? ',' : '.';
  Fields in(text, table.separator);
  if (in.AtEnd()) return RefusedTable(table, 0, "the table is empty");
  // Where each known column is in the header; -1 when absent.
  std::array<int, ColumnCount> at;
  at.fill(-1);
  {
    bool last = false;
    for (size_t c = 0; !last; ++c) {
      const std::string name = Lower(Trimmed(in.Next(last)));
      if (in.Unclosed()) return RefusedTable(table, 1, "a quoted field is not closed");
      for (int k = 0; k < ColumnCount; ++k) {
        if (name != kNames[k]) continue;
        if (at[k] >= 0) return RefusedTable(table, 0, "the header names " + name + " twice");
        at[k] = static_cast<int>(std::min<size_t>(c, INT32_MAX));
      }
    }
  }
  std::string missing;
  for (int k : {Distance, Charge})
    if (at[k] < 0) missing += std::string(missing.empty() ? "" : "; ") + "no " + kNames[k] + " column";
  if (at[File] < 0 && at[Ppv] < 0 && at[Overpressure] < 0)
    missing += std::string(missing.empty() ? "" : "; ") + "no file column (nor ppv_mm_s)";
  if (!missing.empty()) return RefusedTable(table, 0, std::move(missing));

  // The known columns' fields of the row being read, kept between rows.
  std::array<std::string, ColumnCount> value;
  // Rows of empty fields one after the other (empty lines between them
  // aside) are named as one run: first and last line.
  int emptyFirst = 0, emptyLast = 0;
  auto endEmptyRun = [&] {
    if (emptyFirst == 0) return;
    table.notes.push_back({ProblemKind::Empty, emptyFirst, emptyLast == emptyFirst
                                           ? "a row of empty fields: skipped"
                                           : "rows of empty fields up to line " + std::to_string(emptyLast) + ": skipped"});
    emptyFirst = 0;
  };
  for (;;) {
    in.SkipEmptyLines();
    if (in.AtEnd()) break;
    const int line = in.Line();
    for (std::string& v : value) v.clear();
    bool blank = true, last = false;
    size_t c = 0;
    for (; !last; ++c) {
      const std::string_view f = in.Next(last);
      blank = blank && Trimmed(f).empty();
      for (int k = 0; k < ColumnCount; ++k)
        if (at[k] >= 0 && static_cast<size_t>(at[k]) == c) value[k].assign(f);
    }
    if (in.Unclosed()) {
      endEmptyRun();
      LeaveOut(table, ProblemKind::Unreadable, line, "a quoted field is not closed: the rest of the table is not read");
      break;
    }
    if (blank) {
      // A line of blanks alone is an empty line; separators make it a row.
      if (c > 1) {
        if (emptyFirst == 0) emptyFirst = line;
        emptyLast = line;
      }
      continue;
    }
    endEmptyRun();
    BlastRow row;
    row.line = line;
    row.file = Trimmed(value[File]);
    row.location = value[Location];
    row.date = Trimmed(value[Date]);
    row.instrument = value[Instrument];
    row.calibrated = value[Calibrated];
    row.measuredBy = value[MeasuredBy];
    row.analysedBy = value[AnalysedBy];
    row.notes = value[Notes];
    std::string why;
    bool ok = Positive(value[Distance], kNames[Distance], decimal, row.distance, row.distanceResolution, why) &&
              Positive(value[Charge], kNames[Charge], decimal, row.charge, row.chargeResolution, why);
    // The measured peaks are read only on rows without a record.
    if (ok && row.file.empty()) {
      const std::string_view ppv = Trimmed(value[Ppv]), pa = Trimmed(value[Overpressure]);
      double v = 0;
      if (ppv.empty() && pa.empty()) {
        ok = false;
        why = "no record (file) and no ppv_mm_s";
      }
      if (ok && !ppv.empty()) {
        ok = Positive(ppv, kNames[Ppv], decimal, v, why);
        row.ppv = v;
      }
      if (ok && !pa.empty()) {
        ok = Positive(pa, kNames[Overpressure], decimal, v, why);
        row.overpressure = v;
      }
    }
    if (ok) {
      table.rows.push_back(std::move(row));
    } else {
      LeaveOut(table, ProblemKind::BadValue, line, std::move(why));
      if (!row.file.empty()) table.filesLeftOut.Add(line, row.file);
    }
  }
  endEmptyRun();
  return table;
}

BlastTable ReadBlastTable(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw FileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw FileError("Cannot open file \"" + path + "\": it is a folder");
  if (!S_ISREG(st.st_mode)) throw FileError("Cannot open file \"" + path + "\": not a regular file");
  auto tooLarge = [&] {
    return FileError("Cannot read file \"" + path + "\": larger than 64 MiB, not a blasts table");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > kLargestTable) throw tooLarge();
  // Room for the whole file and one byte more, so one read sees the end.
  std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t size = 0;
  for (;;) {
    if (size == text.size()) {
      if (size > kLargestTable) throw tooLarge();
      text.resize(std::min<size_t>(size * 2, kLargestTable + 1));
    }
    const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError("Cannot read file \"" + path + "\": " + std::strerror(errno));
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  if (size > kLargestTable) throw tooLarge();
  text.resize(size);
  return ParseBlastTable(text);
}

std::string AtLine(const Problem& p) {
  return p.line > 0 ? "line " + std::to_string(p.line) + ": " + p.text : p.text;
}

void FileList::Add(int line, std::string_view file) {
  if (!lines_.empty() && File(lines_.size() - 1) == file) return;
  lines_.push_back(line);
  names_.append(file);
  ends_.push_back(static_cast<uint32_t>(names_.size()));
}

std::string_view FileList::File(size_t i) const {
  const size_t from = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(names_).substr(from, ends_[i] - from);
}

void ForEachNamedFile(const BlastTable& table, const std::function<void(int, std::string_view)>& visit) {
  const FileList& out = table.filesLeftOut;
  size_t j = 0;
  for (const BlastRow& r : table.rows) {
    for (; j < out.size() && out.Line(j) < r.line; ++j) visit(out.Line(j), out.File(j));
    if (!r.file.empty()) visit(r.line, r.file);
  }
  for (; j < out.size(); ++j) visit(out.Line(j), out.File(j));
}

}  // namespace gvx::blasts
