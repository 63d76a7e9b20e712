#include "browser/TextGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace gvx {

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kTableColumns; }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || rows_.empty() || section < 0 ||
      section >= kTableColumns)
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromStdString(rows_[0][static_cast<size_t>(section)]);
}

void TableModel::Replace(std::vector<TableRow> lignes) {
  beginResetModel();
  rows_ = std::move(lignes);
  endResetModel();
}

void TableModel::Append(std::vector<TableRow>& lignes) {
  if (lignes.empty()) return;
  const int debut = static_cast<int>(rows_.size());
  beginInsertRows({}, debut, debut + static_cast<int>(lignes.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(lignes.begin()), std::make_move_iterator(lignes.end()));
  endInsertRows();
}

namespace {

// A cell's tooltip only where the grid has one: a file name, or a text its column cuts.
class TooltipDelegate : public QStyledItemDelegate {
 public:
  explicit TooltipDelegate(TextGrid* grille) : QStyledItemDelegate(grille), grille_(grille) {}
  bool helpEvent(QHelpEvent* e, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (e->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(e, vue, option, index);
    const QString texte = grille_->CellTooltip(index);
    if (texte.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(e->globalPos(), texte, vue->viewport(), option.rect);
    return true;
  }

 private:
  TextGrid* grille_;
};

// The title row: a title its column cuts shows its start, then "…", and
// shows whole in a tooltip.
class TitleRow : public QHeaderView {
 public:
  explicit TitleRow(TextGrid* grille) : QHeaderView(Qt::Horizontal), grille_(grille) {}

 protected:
  void paintSection(QPainter* peintre, const QRect& rect, int section) const override {
    if (!rect.isValid()) return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = section;
    opt.textAlignment = defaultAlignment();
    opt.position = QStyleOptionHeader::Middle;
    const int marge = style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this);
    opt.text = fontMetrics().elidedText(model()->headerData(section, orientation()).toString(), Qt::ElideRight,
                                        rect.width() - 2 * marge);
    style()->drawControl(QStyle::CE_Header, &opt, peintre, this);
  }

  bool viewportEvent(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(e);
    const auto* aide = static_cast<QHelpEvent*>(e);
    const int colonne = logicalIndexAt(aide->pos());
    const QString texte = colonne < 0 ? QString() : grille_->TitleTooltip(colonne);
    if (texte.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(aide->globalPos(), texte, this);
    return true;
  }

 private:
  TextGrid* grille_;
};

void PrepareVue(TextGrid* grille, QTableView* v) {
  v->setHorizontalHeader(new TitleRow(grille));
  v->setItemDelegate(new TooltipDelegate(grille));
  // The titles as a fixed row of the grid's row height; a drag on a title's edge widens its column.
  QHeaderView* titres = v->horizontalHeader();
  titres->setFixedHeight(20);
  titres->setSectionsClickable(false);
  titres->setHighlightSections(false);
  titres->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titres->setSectionResizeMode(QHeaderView::Interactive);
  titres->setMinimumSectionSize(8);
  titres->show();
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
  // Records derived from one blast differ only at the end of their names.
  v->setTextElideMode(Qt::ElideMiddle);
}
}  // namespace

TextGrid::TextGrid(QWidget* parent) : QTableView(parent), model_(new TableModel(this)), fixe_(new QTableView(this)) {
  setModel(model_);
  PrepareVue(this, this);

  fixe_->setModel(model_);
  PrepareVue(this, fixe_);
  fixe_->setFocusPolicy(Qt::NoFocus);
  fixe_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixe_->setFrameShape(QFrame::NoFrame);
  fixe_->setSelectionModel(selectionModel());
  fixe_->setStyleSheet("QTableView { background-color: palette(button); }");
  for (int c = 1; c < kTableColumns; ++c) fixe_->setColumnHidden(c, true);
  viewport()->stackUnder(fixe_);
  fixe_->raise();  // over the title row too, made after it
  fixe_->show();

  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int taille) {
    if (section == 0) {
      fixe_->setColumnWidth(0, taille);
      PlaceColonneFixe();
    }
  });
  // The fixed column's edge is dragged on its own title.
  connect(fixe_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int taille) {
    if (section == 0) setColumnWidth(0, taille);
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int taille) { fixe_->setRowHeight(section, taille); });
  // Row 0 holds the titles, shown by the title row instead.
  connect(model_, &QAbstractItemModel::modelReset, this, &TextGrid::HideTitleRow);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TextGrid::HideTitleRow);
  HideTitleRow();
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

void TextGrid::updateGeometries() {
  QTableView::updateGeometries();
  PlaceColonneFixe();
}

// Over the viewport and the title row above it: the fixed column's title is
// the corner that stays in place both ways.
void TextGrid::PlaceColonneFixe() {
  const QRect v = viewport()->geometry();
  const int titres = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
  fixe_->setGeometry(v.x(), v.y() - titres, columnWidth(0), v.height() + titres);
}

void TextGrid::HideTitleRow() {
  if (model_->rowCount() == 0) return;
  setRowHidden(0, true);
  fixe_->setRowHidden(0, true);
}

namespace {
// True when `texte` fits `largeur` pixels less `marge` on each side in `police`.
bool Fits(const QString& texte, const QFont& police, int largeur, int marge) {
  return QFontMetrics(police).horizontalAdvance(texte) <= largeur - 2 * marge;
}
}  // namespace

QString TextGrid::CellTooltip(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QString texte = index.data().toString();
  if (texte.isEmpty()) return {};
  // A record and its derived records differ at the end of their names: a name always shows whole.
  if (index.column() == 0 && index.row() > 0) return texte;
  const int marge = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return Fits(texte, font(), columnWidth(index.column()), marge) ? QString() : texte;
}

QString TextGrid::TitleTooltip(int colonne) const {
  const QString texte = model_->headerData(colonne, Qt::Horizontal).toString();
  if (texte.isEmpty()) return {};
  const int marge = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
  return Fits(texte, horizontalHeader()->font(), columnWidth(colonne), marge) ? QString() : texte;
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

namespace gvx {

int TextGrid::TitleWidth(const QString& texte) const {
  const int marge = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
  return QFontMetrics(horizontalHeader()->font()).horizontalAdvance(texte) + 2 * marge + 2;
}

}  // namespace gvx
