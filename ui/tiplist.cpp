#include "tiplist.h"

#include "accessibility.h"
#include "fonts.h"
#include "tips/failure.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <climits>
#include <utility>

/// The catalogue as a list model: each title is decoded only when a row is drawn.
class CatalogueModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const tips::Catalogue& catalogue() const { return m_catalogue; }

    void setCatalogue(tips::Catalogue catalogue)
    {
        beginResetModel();
        m_catalogue = std::move(catalogue);
        endResetModel();
    }

    QString title(int row) const
    {
        const std::string_view bytes = m_catalogue.title(std::size_t(row));
        const std::string utf8 = tips::toUtf8(bytes, m_catalogue.encoding());
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::min<std::size_t>(m_catalogue.size(), INT_MAX));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return title(index.row());
        // A screen reader reads a row as it is drawn, without access-key markers.
        if (role == Qt::AccessibleTextRole) {
            const QString text = title(index.row());
            if (text.contains(QLatin1Char('&')))
                return ui::shownCaption(text);
        }
        return {};
    }

private:
    tips::Catalogue m_catalogue;
};

namespace {

/// A title holds at most this many characters.
constexpr int longestDrawnTitle = 4095;

/// Draws a row as the list's rows are drawn: filled with the background or, when selected, the highlight;
/// the title on one line from 2 pixels in, centred vertically, tabs not expanded, cut at the right edge,
/// "&" marking an access key; and over the row with the focus mark a dotted focus rectangle.
class TitleDelegate final : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, selected ? colours.color(QPalette::Active, QPalette::Highlight)
                                                : colours.color(QPalette::Active, QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(selected ? colours.color(QPalette::Active, QPalette::HighlightedText)
                                 : colours.color(QPalette::Active, QPalette::Text));
        const QRect textRect = option.rect.adjusted(2, 0, 0, 0);
        // Only a title's start can show, and laying out a line of a megabyte takes longer than a frame:
        // no more is drawn than the longest title the catalogue format holds.
        painter->drawText(textRect,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          index.data(Qt::DisplayRole).toString().left(longestDrawnTitle));
        if (option.state & QStyle::State_HasFocus)
            drawFocusRect(painter, option.rect);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // No width of its own: a row is as wide as the list, so there is nothing to scroll sideways.
        return {0, TipList::rowHeight};
    }

private:
    // Every other pixel of the rectangle's edge inverted, as a focus rectangle is drawn.
    static void drawFocusRect(QPainter* painter, const QRect& rect)
    {
        painter->setClipping(false);
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1);
        pen.setCosmetic(true);
        pen.setDashPattern({1.0, 1.0});
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
};

} // namespace

TipList::TipList(QWidget* parent)
    : QListView(parent)
    , m_model(new CatalogueModel(this))
{
    setModel(m_model);
    setItemDelegate(new TitleDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setFont(look::font(look::msSansSerif, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, look::buttonFace());
    colours.setColor(QPalette::Text, look::maroon);
    setPalette(colours);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TipList::selectionChangedByAnyone);
}

TipList::~TipList() = default;

void TipList::setCatalogue(tips::Catalogue catalogue)
{
    const QScopedValueRollback guard(m_changingFromCode, true);
    m_model->setCatalogue(std::move(catalogue));
    // The focus mark starts on the first row, so a handler that reads the current row finds tip 1.
    if (count() > 0)
        selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
}

void TipList::loadCatalogue()
{
    tips::Catalogue fresh;
    try {
        tips::Catalogue::load(fresh);
    } catch (...) {
        // The rows read before a failure stay; when the file could not be read at all, nothing was read
        // and the rows shown before stay instead.
        if (!fresh.empty())
            setCatalogue(std::move(fresh));
        throw;
    }
    setCatalogue(std::move(fresh));
}

const tips::Catalogue& TipList::catalogue() const
{
    return m_model->catalogue();
}

int TipList::count() const
{
    return m_model->rowCount();
}

int TipList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TipList::currentText() const
{
    const int row = currentRow();
    if (row < 0)
        throw tips::Failure(tips::messages::listIndexOutOfBounds(row));
    return rowText(row);
}

QString TipList::rowText(int row) const
{
    if (row < 0 || row >= count())
        throw tips::Failure(tips::messages::listIndexOutOfBounds(row));
    return m_model->title(row);
}

int TipList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TipList::selectRow(int row)
{
    if (row == currentRow() || row < 0 || row >= count())
        return;
    const QScopedValueRollback guard(m_changingFromCode, true);
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TipList::selectionChangedByAnyone()
{
    // An empty selection chooses nothing: only a screen reader's selecting passes through one, on its way
    // to the row it selects.
    const int selected = selectedRow();
    if (m_changingFromCode || selected < 0)
        return;
    // The mouse and the keys move the focus mark before they select; a screen reader selects a row without
    // moving it, and the handlers read the current row, so the mark follows the selection.
    if (selected != currentRow()) {
        const QScopedValueRollback guard(m_changingFromCode, true);
        selectionModel()->setCurrentIndex(m_model->index(selected), QItemSelectionModel::NoUpdate);
    }
    emit userSelected();
}

std::optional<QAbstractItemView::CursorAction> TipList::navigation(int key)
{
    // In a list of one column the left and right arrows step like up and down.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return MoveUp;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return MoveDown;
    case Qt::Key_Home:
        return MoveHome;
    case Qt::Key_End:
        return MoveEnd;
    case Qt::Key_PageUp:
        return MovePageUp;
    case Qt::Key_PageDown:
        return MovePageDown;
    default:
        return std::nullopt;
    }
}

void TipList::keyPressEvent(QKeyEvent* event)
{
    const std::optional<CursorAction> action = navigation(event->key());
    if (!action || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        QListView::keyPressEvent(event);
        return;
    }
    // A navigation key always selects the row it leads to, also the current row itself when nothing is
    // selected: the focus mark alone does not make a row chosen, and the key press chooses it.
    QModelIndex target = moveCursor(*action, Qt::NoModifier);
    if (!target.isValid())
        target = currentIndex();
    if (target.isValid() && (target != currentIndex() || selectedRow() < 0)) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        scrollTo(target);
    }
    event->accept();
}

QItemSelectionModel::SelectionFlags TipList::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const
{
    // A click with Ctrl held would take the selection off a row; in this list a click always selects.
    QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect;
    return flags;
}
