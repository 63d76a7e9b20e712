#include "browser/TextGrid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace gvx {

int ModeleTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int ModeleTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColonnesTable; }

QVariant ModeleTable::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(lignes_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
}

void ModeleTable::Remplace(std::vector<LigneTable> lignes) {
  beginResetModel();
  lignes_ = std::move(lignes);
  endResetModel();
}

void ModeleTable::Ajoute(std::vector<LigneTable>& lignes) {
  if (lignes.empty()) return;
  const int debut = static_cast<int>(lignes_.size());
  beginInsertRows({}, debut, debut + static_cast<int>(lignes.size()) - 1);
  lignes_.insert(lignes_.end(), std::make_move_iterator(lignes.begin()), std::make_move_iterator(lignes.end()));
  endInsertRows();
}

namespace {
void PrepareVue(QTableView* v) {
  v->horizontalHeader()->hide();
  v->verticalHeader()->hide();
  v->horizontalHeader()->setDefaultSectionSize(60);
  v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  v->verticalHeader()->setMinimumSectionSize(1);
  v->verticalHeader()->setDefaultSectionSize(20);
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  v->setWordWrap(false);
}
}  // namespace

TextGrid::TextGrid(QWidget* parent) : QTableView(parent), modele_(new ModeleTable(this)), fixe_(new QTableView(this)) {
  setModel(modele_);
  PrepareVue(this);

  fixe_->setModel(modele_);
  PrepareVue(fixe_);
  fixe_->setFocusPolicy(Qt::NoFocus);
  fixe_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixe_->setFrameShape(QFrame::NoFrame);
  fixe_->setSelectionModel(selectionModel());
  fixe_->setStyleSheet("QTableView { background-color: palette(button); }");
  for (int c = 1; c < kColonnesTable; ++c) fixe_->setColumnHidden(c, true);
  viewport()->stackUnder(fixe_);
  fixe_->show();

  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int taille) {
    if (section == 0) {
      fixe_->setColumnWidth(0, taille);
      PlaceColonneFixe();
    }
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int taille) { fixe_->setRowHeight(section, taille); });
  connect(fixe_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixe_->verticalScrollBar(), &QAbstractSlider::setValue);
  PlaceColonneFixe();
}

int TextGrid::LigneCourante() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TextGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceColonneFixe();
}

void TextGrid::PlaceColonneFixe() {
  const QRect v = viewport()->geometry();
  fixe_->setGeometry(v.x(), v.y(), columnWidth(0), v.height());
}

// Keeps the current cell clear of the fixed column when moving left.
QModelIndex TextGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex courant = QTableView::moveCursor(cursorAction, modifiers);
  if (cursorAction == MoveLeft && courant.column() > 0 && visualRect(courant).topLeft().x() < columnWidth(0)) {
    const int nouvelle = horizontalScrollBar()->value() + visualRect(courant).topLeft().x() - columnWidth(0);
    horizontalScrollBar()->setValue(nouvelle);
  }
  return courant;
}

// Cells of the fixed column are always in view sideways.
void TextGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (index.column() > 0) QTableView::scrollTo(index, hint);
  else QTableView::scrollTo(index.siblingAtColumn(std::max(0, columnAt(columnWidth(0)))), hint);
}

}  // namespace gvx
