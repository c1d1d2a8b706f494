#include "grid/RowView.h"

#include "grid/GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace wc::grid {

namespace {

// Between a cell's edges and its text.
constexpr QMargins kTextMargins(3, 1, 4, 1);

int fittingLines(const QFontMetrics& metrics, const QRect& textRect) {
    return std::max(1, textRect.height() / metrics.lineSpacing());
}

QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
        text.chop(1);
    return text;
}

// A line that has more text after it: it ends with an ellipsis, within `width`.
QString cutLine(const QFontMetrics& metrics, QString line, int width) {
    const QString ellipsis(QChar(0x2026));
    line = withoutTrailingSpace(line);
    while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width)
        line.chop(line.size() > 1 && line.back().isLowSurrogate() ? 2 : 1);
    return line + ellipsis;
}

} // namespace

RowView::RowView(QWidget* focusScope, QWidget* parent) : QTreeView(parent), focusScope_(focusScope) {
    setUniformRowHeights(true); // keeps 100,000 rows cheap to lay out
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection); // the focused row is the selection
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CellDelegate(this));
}

void RowView::setStyles(const TableViewStyleSheet* sheet) {
    sheet_ = sheet;
    viewport()->update();
}

GridModel* RowView::gridModel() const {
    return static_cast<GridModel*>(model());
}

bool RowView::gridHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == focusScope_ || focusScope_->isAncestorOf(focus));
}

ResolvedStyle RowView::cellStyle(const QModelIndex& index) const {
    const bool selected = index.isValid() && currentIndex().isValid() &&
                          index.row() == currentIndex().row() && index.parent() == currentIndex().parent();
    return dataCellStyle(sheet_, selected, gridHasFocus(), index.data(GridModel::PositionRole).toInt(),
                         widgetDefaults(*this));
}

int RowView::rowsPerPage() const {
    const int row = std::max(1, sizeHintForRow(0));
    return std::max(1, viewport()->height() / row);
}

void RowView::moveToNextCell() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    auto firstVisibleColumn = [this](int fromVisual) {
        for (int v = fromVisual; v < header()->count(); ++v) {
            if (!header()->isSectionHidden(header()->logicalIndex(v)))
                return header()->logicalIndex(v);
        }
        return -1;
    };
    if (!gridModel()->isGroupRow(current)) {
        const int next = firstVisibleColumn(header()->visualIndex(current.column()) + 1);
        if (next >= 0) {
            setCurrentIndex(current.siblingAtColumn(next));
            return;
        }
    }
    const QModelIndex below = indexBelow(current);
    if (below.isValid())
        setCurrentIndex(gridModel()->isGroupRow(below) ? below
                                                       : below.siblingAtColumn(firstVisibleColumn(0)));
}

void RowView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        moveToNextCell();
        return;
    }
    // Also with no row shown, so that a filter hiding every row can be reached again.
    if (event->key() == Qt::Key_Up && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !indexAbove(currentIndex()).isValid()) {
        emit aboveTopRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void RowView::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && gridModel()->isGroupRow(index))
        setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
}

void RowView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    viewport()->update(); // the whole row changes its colours, not only the cell
}

void RowView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.fillRect(
            event->rect(),
            sheetStyle(sheet_, &TableViewStyleSheet::background, widgetDefaults(*this)).background);
    }
    QTreeView::paintEvent(event);
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        const ResolvedStyle defaults = widgetDefaults(*this);
        painter.setPen(defaults.textColor);
        painter.setFont(defaults.font);
        const QRect area = viewport()->rect().adjusted(0, 8, 0, 0);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, noDataText());
    }
}

void RowView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!gridModel()->isGroupRow(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const int width = std::max(viewport()->width(), header()->length() - header()->offset());
    drawGroupRow(painter, QRect(0, option.rect.top(), width, option.rect.height()), index);
}

void RowView::drawGroupRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index) const {
    const QModelIndex current = currentIndex();
    const bool selected =
        current.isValid() && current.row() == index.row() && current.parent() == index.parent();
    const ResolvedStyle defaults = widgetDefaults(*this);
    const ResolvedStyle style = selected ? dataCellStyle(sheet_, true, gridHasFocus(), 0, defaults)
                                         : sheetStyle(sheet_, &TableViewStyleSheet::group, defaults);
    painter->save();
    painter->fillRect(rowRect, style.background);
    painter->setPen(style.background.darker(125));
    painter->drawLine(rowRect.bottomLeft(), rowRect.bottomRight());

    const QModelIndex first = index.siblingAtColumn(0);
    const int level = first.data(GridModel::GroupLevelRole).toInt();
    const int unit = QFontMetrics(style.font).height();
    const int x = rowRect.left() - header()->offset() + 4 + level * unit;
    painter->setPen(style.textColor);
    painter->setBrush(style.textColor);
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c(x + unit / 2.0, rowRect.center().y() + 0.5);
    const qreal h = unit / 4.0;
    if (isExpanded(first))
        painter->drawPolygon(
            QPolygonF{{c.x() - h, c.y() - h / 2}, {c.x() + h, c.y() - h / 2}, {c.x(), c.y() + h}});
    else
        painter->drawPolygon(
            QPolygonF{{c.x() - h / 2, c.y() - h}, {c.x() - h / 2, c.y() + h}, {c.x() + h, c.y()}});
    painter->setFont(style.font);
    painter->drawText(rowRect.adjusted(x - rowRect.left() + unit + 4, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, first.data().toString());
    painter->restore();
}

CellDelegate::CellDelegate(RowView* view) : QStyledItemDelegate(view), view_(view) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const ResolvedStyle style = view_->cellStyle(index);
    painter->save();
    painter->fillRect(option.rect, style.background);
    painter->setPen(style.background.darker(115));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    const ColumnKind kind = view_->gridModel()->columnSpec(index.column()).kind;
    const QRect textRect = option.rect.marginsRemoved(kTextMargins);
    const QStringList lines = shownLines(index, option.rect);
    painter->setFont(style.font);
    painter->setPen(style.textColor);
    painter->setClipRect(option.rect.adjusted(0, 0, -1, -1));
    if (kind == ColumnKind::MultiLineText) {
        // The lines a row has room for, centred like the one-line cells beside them; the tooltip
        // has the whole text.
        const QFontMetrics metrics(style.font);
        const int line = metrics.lineSpacing();
        const int top = textRect.center().y() - fittingLines(metrics, textRect) * line / 2 + 1;
        for (int i = 0; i < lines.size(); ++i)
            painter->drawText(QRect(textRect.left(), top + i * line, textRect.width(), line),
                              Qt::AlignLeft | Qt::AlignTop, lines[i]);
    } else {
        const Qt::Alignment align = kind == ColumnKind::Number ? Qt::AlignRight : Qt::AlignLeft;
        painter->drawText(textRect, align | Qt::AlignVCenter, lines.value(0));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(style.textColor, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QStringList CellDelegate::shownLines(const QModelIndex& index, const QRect& cellRect) const {
    const QFont font = view_->cellStyle(index).font;
    const QFontMetrics metrics(font);
    const QRect textRect = cellRect.marginsRemoved(kTextMargins);
    QString text = index.data().toString();
    text.remove(u'\r');
    if (view_->gridModel()->columnSpec(index.column()).kind != ColumnKind::MultiLineText)
        return {metrics.elidedText(text.replace(u'\n', u' '), Qt::ElideRight, textRect.width())};

    // A memo cell keeps its line breaks and wraps at blanks, or within a word too long for a line.
    text = withoutTrailingSpace(text.replace(u'\n', QChar::LineSeparator));
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    const int fitting = fittingLines(metrics, textRect);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textRect.width());
        if (lines.size() == fitting) {
            lines.back() = cutLine(metrics, lines.back(), textRect.width());
            break;
        }
        lines << withoutTrailingSpace(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    hint.setHeight(QFontMetrics(view_->font()).height() + 6);
    return hint;
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (event->type() != QEvent::ToolTip || tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A tool tip guesses rich text; a cell's text (a server's error, say) shows as it stands.
    const QString plain = QStringLiteral("<p style='white-space:pre'>%1</p>").arg(tip.toHtmlEscaped());
    QToolTip::showText(event->globalPos(), plain, view, option.rect);
    return true;
}

} // namespace wc::grid
