/*
 * Reads a CSV table of blasts. ReadBlastTable checks the path, reads at most 64 MiB and hands the
 * text to ParseBlastTable. The parser splits the text into records and finds the known columns in
 * the first record. A header fault sets table.error and nothing else is read. Each later non-blank
 * record becomes a BlastRow, or becomes a problem carrying its line number.
 */
#include "season/BlastTable.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Conversions.h"
#include "common/Errors.h"

namespace gvx::season {

namespace {

// The columns the table may have; any other is ignored.
enum Column { File, Distance, Charge, Ppv, Overpressure, Location, Date, ColumnCount };
// In the same order as Column, so kNames[k] is both the header name to match and the name used in
// messages.
constexpr std::array<const char*, ColumnCount> kNames = {"file",     "distance_m", "charge_kg", "ppv_mm_s",
                                                         "overpressure_pa", "location", "date"};

// A table larger than this is not a table of blasts; refusing it bounds the
// memory a mistaken file can take.
constexpr std::uintmax_t kLargestTable = 64u << 20;

// line is the physical line on which the record starts; quoted fields may span several lines.
struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits the text into CSV records. `unclosed` is set to the line of a
// quoted field that the text ends inside (0 when none).
std::vector<Record> Records(std::string_view t, int& unclosed) {
  std::vector<Record> out;
  unclosed = 0;
  int line = 1;
  size_t i = 0;
  while (i < t.size()) {
    Record r;
    r.line = line;
    std::string field;
    bool end = false;
    while (!end) {
      // A quote opens a quoted field only at a field's start; a quote found later in unquoted text
      // is kept as text.
      if (i < t.size() && t[i] == '"') {
        // Quoted: up to the lone closing quote; "" is one quote.
        ++i;
        for (;;) {
          if (i >= t.size()) {
            // The partial record is dropped, and the records read before it are still returned.
            unclosed = r.line;
            return out;
          }
          if (t[i] == '"') {
            if (i + 1 < t.size() && t[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (t[i] == '\n') ++line;
          field += t[i++];
        }
      }
      // Unquoted text, or what follows a closing quote, up to the separator.
      while (i < t.size() && t[i] != ',' && t[i] != '\n' && t[i] != '\r') field += t[i++];
      // Text after a closing quote joins the same field: "ab"c gives abc.
      r.fields.push_back(std::move(field));
      field.clear();
      if (i >= t.size()) {
        end = true;
      } else if (t[i] == ',') {
        // "a," at the end of the text gives the two fields a and an empty one.
        ++i;
      } else {
        // CRLF, LF or a lone CR each end a record. A final newline leaves no empty record, because
        // the outer loop stops at the end of the text.
        if (t[i] == '\r') ++i;
        if (i < t.size() && t[i] == '\n') ++i;
        ++line;
        end = true;
      }
    }
    out.push_back(std::move(r));
  }
  return out;
}

// ASCII letters only; other bytes are left as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A positive number of a column, or the reason it is not one.
bool Positive(const std::string& text, const char* name, double& value, std::string& why) {
  const std::string t = Trimmed(text);
  if (t.empty()) {
    why = std::string(name) + " is missing";
    return false;
  }
  // Spreadsheets write numbers with a point in CSV, whatever the user's locale.
  if (!TryStrToFloat(t, value, '.') || !std::isfinite(value)) {
    why = std::string(name) + " '" + Quotable(t) + "' is not a number";
    return false;
  }
  // This rejects 0 and negatives; text that is not a finite number was refused above. "-3" gives
  // "distance_m must be above 0, not -3".
  if (!(value > 0)) {
    why = std::string(name) + " must be above 0, not " + Quotable(t);
    return false;
  }
  return true;
}

}  // namespace

BlastTable ParseBlastTable(std::string_view text) {
  BlastTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int unclosed = 0;
  const std::vector<Record> records = Records(text, unclosed);
  // This happens for empty text, or when the very first record has an unclosed quote.
  if (records.empty()) {
    table.error = unclosed ? "line " + std::to_string(unclosed) + ": a quoted field is not closed" : "the table is empty";
    return table;
  }
  // Where each known column is in the header; -1 when absent.
  std::array<int, ColumnCount> at;
  at.fill(-1);
  const Record& header = records.front();
  for (size_t c = 0; c < header.fields.size(); ++c) {
    // Names are compared after trimming and lowering, so " Distance_M" matches; unknown names are
    // skipped.
    const std::string name = Lower(Trimmed(header.fields[c]));
    for (int k = 0; k < ColumnCount; ++k) {
      if (name != kNames[k]) continue;
      if (at[k] >= 0) {
        table.error = "the header names " + name + " twice";
        return table;
      }
      at[k] = static_cast<int>(c);
    }
  }
  // Both missing columns are reported together, e.g. "no distance_m column; no charge_kg column".
  for (int k : {Distance, Charge})
    if (at[k] < 0) table.error += std::string(table.error.empty() ? "" : "; ") + "no " + kNames[k] + " column";
  if (at[File] < 0 && at[Ppv] < 0 && at[Overpressure] < 0)
    table.error += std::string(table.error.empty() ? "" : "; ") + "no file column (nor ppv_mm_s)";
  if (!table.error.empty()) return table;

  for (size_t r = 1; r < records.size(); ++r) {
    const Record& rec = records[r];
    // An absent column, or a record shorter than the header, reads as an empty field, so the value
    // counts as missing.
    auto field = [&](Column k) -> std::string {
      const int c = at[k];
      return c >= 0 && static_cast<size_t>(c) < rec.fields.size() ? rec.fields[static_cast<size_t>(c)] : std::string();
    };
    bool blank = true;
    // Rows that are blank in every field are skipped without a problem.
    for (const std::string& f : rec.fields) blank = blank && Trimmed(f).empty();
    if (blank) continue;
    BlastRow row;
    row.line = rec.line;
    row.file = Trimmed(field(File));
    row.location = field(Location);
    row.date = Trimmed(field(Date));
    std::string why;
    // The && stops at the first bad column, so `why` holds one reason.
    bool ok = Positive(field(Distance), kNames[Distance], row.distance, why) &&
              Positive(field(Charge), kNames[Charge], row.charge, why);
    // The measured peaks are read only on rows without a record.
    if (ok && row.file.empty()) {
      // Only one of the two peaks is needed.
      const std::string ppv = Trimmed(field(Ppv)), pa = Trimmed(field(Overpressure));
      double v = 0;
      if (ppv.empty() && pa.empty()) {
        ok = false;
        why = "no record (file) and no ppv_mm_s";
      }
      if (ok && !ppv.empty()) {
        ok = Positive(ppv, kNames[Ppv], v, why);
        row.ppv = v;
      }
      if (ok && !pa.empty()) {
        ok = Positive(pa, kNames[Overpressure], v, why);
        row.overpressure = v;
      }
    }
    // A bad row becomes a problem, and parsing goes on with the next one.
    if (ok)
      table.rows.push_back(std::move(row));
    else
      table.problems.push_back({rec.line, why});
  }
  // The rows before the unclosed field are kept.
  if (unclosed) table.problems.push_back({unclosed, "a quoted field is not closed: the rest of the table is not read"});
  return table;
}

BlastTable ReadBlastTable(const std::string& path) {
  // stat refuses folders and oversized regular files before opening. Other kinds of file are
  // bounded by the read loop instead.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw FileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw FileError("Cannot open file \"" + path + "\": it is a folder");
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > kLargestTable)
    throw FileError("Cannot read file \"" + path + "\": larger than 64 MiB, not a blasts table");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  std::string text;
  char buffer[1 << 16];
  // The last, partial block makes read false, but gcount is above 0, so its bytes are still
  // appended.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // At most one block past 64 MiB is held before the throw.
    if (text.size() > kLargestTable)
      throw FileError("Cannot read file \"" + path + "\": larger than 64 MiB, not a blasts table");
  }
  // bad() separates a read error from the normal end of file.
  if (in.bad()) throw FileError("Cannot read file \"" + path + "\": " + std::strerror(errno));
  return ParseBlastTable(text);
}

}  // namespace gvx::season
