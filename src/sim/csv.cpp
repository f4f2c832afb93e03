/*
 * Turns CSV text into a table and answers lookups by key, row number and column name. The table's
 * constructor runs parse_csv once, takes the first row as the column names and gives the rows
 * after it a pointer to that one list, so a row is usable only while its table lives. A row that
 * is not found is answered with a shared invalid row, which has no columns, while a column that is
 * not found is null. Cells stay text and are parsed again at each typed read.
 */
#include "sim/csv.h"

#include <charconv>

namespace fl::sim {

namespace {
bool parse_integer(std::string_view s, std::int64_t& out) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  // from_chars takes a leading '-' but not a '+', so the plus is dropped by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must use up the whole text: "12" passes, "12a" fails although `out` already holds
  // 12, so callers test the result before using it.
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::vector<std::string_view> split_list(std::string_view s) {
  std::vector<std::string_view> parts;
  // Without this an empty cell would count as a list of one empty element. Empty elements inside a
  // list do count: "1;;2" has three.
  if (s.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(';', start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}
}  // namespace

std::int64_t CsvCell::GetInt32() const {
  std::int64_t v = 0;
  return parse_integer(text_, v) ? v : 0;
}

int CsvCell::GetTableSize() const {
  return static_cast<int>(split_list(text_).size());
}

Value CsvCell::GetTableValue(int index) const {
  auto parts = split_list(text_);
  if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return {};
  std::int64_t v = 0;
  if (parse_integer(parts[static_cast<std::size_t>(index)], v)) return v;
  return std::string(parts[static_cast<std::size_t>(index)]);
}

host::ICsvCell* CsvRow::GetCol(std::string_view column) {
  if (!columns_) return nullptr;
  // A row may be shorter than the header; a column past its last cell is then null. With two
  // columns of one name the first is found.
  for (std::size_t i = 0; i < columns_->size() && i < cells_.size(); ++i)
    if ((*columns_)[i] == column) return &cells_[i];
  return nullptr;
}

std::vector<std::vector<std::string>> parse_csv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b; commas and line ends
      // there are plain text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // `any` tells a blank line, which gives no row, from a line holding only "", which gives a
      // row with one empty field.
      if (any || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  // The last line may lack a line end.
  if (any || !field.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

CsvTable::CsvTable(std::string_view text) {
  auto rows = parse_csv(text);
  if (rows.empty()) return;
  columns_ = std::move(rows.front());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<CsvCell> cells;
    cells.reserve(rows[r].size());
    for (auto& f : rows[r])
      cells.emplace_back(std::move(f));
    // The key is copied out before the cells move into the row.
    std::string key = cells.empty() ? std::string() : cells.front().GetString();
    rows_.push_back(std::make_unique<CsvRow>(&columns_, std::move(cells)));
    by_key_.emplace(std::move(key), rows_.back().get());  // the first row of a key wins
  }
}

host::ICsvRow* CsvTable::GetRow(std::string_view key) {
  auto it = by_key_.find(std::string(key));
  return it == by_key_.end() ? &invalid_ : it->second;
}

host::ICsvRow* CsvTable::GetData(int row_number) {
  // Numbers start at 1, the first row after the header, so 1 to Bound() - 1 covers the table.
  if (row_number < 1 || row_number > static_cast<int>(rows_.size())) return &invalid_;
  return rows_[static_cast<std::size_t>(row_number - 1)].get();
}

}  // namespace fl::sim
