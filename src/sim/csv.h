// CSV tables as the simulated host's script engine serves them. The first line names the columns;
// the first column is the key. A list cell holds its elements separated by ';'.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fl/host/game.h"

namespace fl::sim {

class CsvCell final : public host::ICsvCell {
 public:
  explicit CsvCell(std::string text) : text_(std::move(text)) {}
  std::string GetString() const override { return text_; }
  std::int64_t GetInt32() const override;
  int GetTableSize() const override;
  Value GetTableValue(int index) const override;

 private:
  std::string text_;
};

class CsvRow final : public host::ICsvRow {
 public:
  CsvRow() = default;  // the invalid row
  CsvRow(const std::vector<std::string>* columns, std::vector<CsvCell> cells)
      : columns_(columns), cells_(std::move(cells)) {}
  bool IsInvalid() const override { return columns_ == nullptr; }
  host::ICsvCell* GetCol(std::string_view column) override;

 private:
  const std::vector<std::string>* columns_ = nullptr;
  std::vector<CsvCell> cells_;
};

class CsvTable final : public host::ICsvTable {
 public:
  /// Reads a table from CSV text (quoted fields may hold commas, quotes doubled).
  explicit CsvTable(std::string_view text);
  host::ICsvRow* GetRow(std::string_view key) override;
  int Bound() const override { return static_cast<int>(rows_.size()) + 1; }
  host::ICsvRow* GetData(int row_number) override;

 private:
  std::vector<std::string> columns_;
  std::vector<std::unique_ptr<CsvRow>> rows_;
  std::unordered_map<std::string, CsvRow*> by_key_;
  CsvRow invalid_;
};

/// Splits one CSV text into rows of fields.
std::vector<std::vector<std::string>> parse_csv(std::string_view text);

}  // namespace fl::sim
