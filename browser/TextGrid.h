#pragma once
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "browser/RecordTable.h"

namespace gvx {

// The rows of the record table as a model: row 0 the titles, then one row per
// record; every cell a text, none editable.
class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The titles of row 0, shown as the fixed title row.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The table's rows, as the routines hold them.
  const std::vector<TableRow>& Rows() const { return rows_; }
  // Replaces every row.
  void Replace(std::vector<TableRow> lignes);
  // Adds rows at the bottom.
  void Append(std::vector<TableRow>& lignes);

 private:
  std::vector<TableRow> rows_;
};

// A text table whose first column stays in place when the table scrolls
// sideways: a second view over the same model and selection shows only
// column 0 on top of the first. Row 0, the titles, is the title row above
// both, which stays in view when the table scrolls down; the user drags a
// title's edge to widen its column. A text cut by its column shows whole in a
// tooltip, and a file name always does.
class TextGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TextGrid(QWidget* parent = nullptr);

  TableModel* Model() const { return model_; }
  QTableView* ColonneFixe() const { return fixe_; }
  // The row of the current cell, -1 when there is none.
  int LigneCourante() const;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // The tooltip of a cell: the whole text of a file name, or of a text wider
  // than its column; empty when there is nothing more to show.
  QString CellTooltip(const QModelIndex& index) const;
  // The tooltip of a title: the whole title when its column cuts it.
  QString TitleTooltip(int colonne) const;
  // The width a column needs to show the whole title `texte`.
  int TitleWidth(const QString& texte) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

 private:
  void PlaceColonneFixe();
  void HideTitleRow();

  TableModel* model_;
  QTableView* fixe_;
};

}  // namespace gvx
