#pragma once
// CStringMatrix: a rows x columns matrix of texts whose cells outside the
// matrix read as one always empty text, so that a table filled in part can
// be drawn whole. Plain value; any thread that owns it.
#include <string>
#include <vector>

class CStringMatrix {
 public:
  // All cells empty; FALSE (the matrix empty) when memory runs out.
  bool Allocate(int rows, int columns);
  void Zero();
  void Free();
  int Rows() const { return m_rows; }
  int Columns() const { return m_columns; }
  // The cell, or the empty text outside the matrix.
  const std::string& At(int row, int column) const;
  // FALSE outside the matrix or without memory.
  bool Set(int row, int column, const std::string& text);

 private:
  int m_rows = 0, m_columns = 0;
  std::vector<std::string> m_cells;
  std::string m_empty;
};
