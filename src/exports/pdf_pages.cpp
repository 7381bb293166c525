// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/pdf_pages.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kResolution = 300;
constexpr qreal kMarginMillimetres = 20;
constexpr int kBodyPoints = 10;
constexpr int kTitlePoints = 14;
constexpr int kSubtitlePoints = 12;
constexpr qreal kCellPaddingPoints = 3;
constexpr qreal kLinePoints = 0.5;

// The text laid out in lines of at most `width`, breaking at spaces where it can and anywhere
// in a word longer than a line; '\n' starts a new line.
std::unique_ptr<QTextLayout> laidOut(const QString& text, const QFont& font, QPaintDevice* device,
                                     qreal width, Qt::Alignment alignment) {
    QString lines = text;
    // QTextLayout does not treat '\n' as a line break; the Unicode line separator is what forces
    // one.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(lines, font, device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    // createLine() returns an invalid line once the text is used up. The width is set before the
    // height is read, because the width decides what the line holds.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

qreal heightOf(const QTextLayout& layout) {
    return layout.lineCount() == 0 ? 0 : layout.boundingRect().height();
}

}  // namespace

PdfPages::PdfPages(QIODevice* device, const QString& documentTitle) : writer_(device) {
    writer_.setTitle(documentTitle);
    writer_.setCreator(QStringLiteral("Зачёт"));
    // Resolution and page layout are settled before painting begins, since the fonts and widths
    // below are measured against the writer.
    writer_.setResolution(kResolution);
    writer_.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter));
    if (!painter_.begin(&writer_)) {
        return;
    }
    // A font made for the writer is measured at its resolution and not at the screen's, so that
    // layout and painting agree.
    body_ = QFont(QFont(), &writer_);
    body_.setPointSize(kBodyPoints);
    bold_ = body_;
    bold_.setBold(true);
    title_ = bold_;
    title_.setPointSize(kTitlePoints);
    subtitle_ = bold_;
    subtitle_.setPointSize(kSubtitlePoints);
    width_ = writer_.width();
    const QFontMetricsF metrics(body_, &writer_);
    // Two body lines at the foot of the page are kept free for the page number.
    bottom_ = writer_.height() - 2 * metrics.height();
}

qreal PdfPages::points(qreal value) const {
    // An inch has 72 points: the cell padding of 3 points becomes 3 * 300 / 72 = 12.5 units.
    return value * kResolution / 72.0;
}

void PdfPages::title(const QString& text) {
    paintText(text, title_, points(kTitlePoints) / 2);
}

void PdfPages::subtitle(const QString& text) {
    paintText(text, subtitle_, points(kSubtitlePoints) / 2);
}

void PdfPages::paragraph(const QString& text) {
    paintText(text, body_, points(kBodyPoints));
}

void PdfPages::paintText(const QString& text, const QFont& font, qreal spaceAfter) {
    const auto layout = laidOut(text, font, &writer_, width_, Qt::AlignLeft);
    const qreal height = heightOf(*layout);
    ensureRoom(height);
    layout->draw(&painter_, QPointF(0, y_));
    y_ += height + spaceAfter;
}

QStringList PdfPages::headings() const {
    QStringList headings;
    for (const Column& column : columns_) {
        headings << column.heading;
    }
    return headings;
}

qreal PdfPages::shareToFit(const QString& text) const {
    // A point more than the text's width, so that rounding in the layout never breaks it.
    const qreal widest = std::max(QFontMetricsF(body_, &writer_).horizontalAdvance(text),
                                  QFontMetricsF(bold_, &writer_).horizontalAdvance(text));
    return (widest + 2 * points(kCellPaddingPoints) + points(1)) / width_;
}

int PdfPages::linesInColumn(const QString& text, std::size_t column) {
    const qreal width = columns_.at(column).share * width_ - 2 * points(kCellPaddingPoints);
    return laidOut(text, body_, &writer_, width, columns_.at(column).alignment)->lineCount();
}

// The room asked for is three text lines and four paddings, enough for the heading row and one
// body row when one of the two has a second line.
void PdfPages::startTable(std::vector<Column> columns) {
    columns_ = std::move(columns);
    // Not the heading row alone at the foot of a page.
    ensureRoom(3 * QFontMetricsF(bold_, &writer_).height() + 4 * points(kCellPaddingPoints));
    paintRow(headings(), true);
}

void PdfPages::row(const QStringList& cells) {
    paintRow(cells, false);
}

void PdfPages::endTable() {
    columns_.clear();
    y_ += points(kBodyPoints);
}

void PdfPages::paintRow(const QStringList& cells, bool headingRow) {
    const QFont& font = headingRow ? bold_ : body_;
    const qreal padding = points(kCellPaddingPoints);
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<qreal> widths;
    qreal height = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        widths.push_back(column.share * width_);
        // Missing cells at the end of the list are painted empty, and cells beyond the last column
        // are ignored.
        const QString text = static_cast<qsizetype>(i) < cells.size() ? cells.at(i) : QString();
        const Qt::Alignment alignment = headingRow ? Qt::AlignHCenter : column.alignment;
        // The text gets the column's width less the padding on both sides, and the tallest cell
        // sets the height of the whole row.
        layouts.push_back(laidOut(text, font, &writer_, widths.back() - 2 * padding, alignment));
        height = std::max(height, heightOf(*layouts.back()));
    }
    height += 2 * padding;
    // y_ becomes smaller only when ensureRoom() starts a page, so comparing it with the old value
    // shows whether there was a page break. A heading row that itself moves to a new page is not
    // preceded by another one.
    const qreal before = y_;
    ensureRoom(height);
    if (y_ < before && !headingRow) {
        // A new page: the heading row again first.
        paintRow(headings(), true);
    }
    // Set for each row, because painting a page number on the way leaves the painter with a
    // different pen.
    painter_.setPen(QPen(Qt::black, points(kLinePoints)));
    qreal x = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        painter_.drawRect(QRectF(x, y_, widths[i], height));
        layouts[i]->draw(&painter_, QPointF(x + padding, y_ + padding));
        x += widths[i];
    }
    y_ += height;
}

void PdfPages::ensureRoom(qreal height) {
    // A block taller than a whole page is painted where it starts rather than pushing pages on.
    if (y_ > 0 && y_ + height > bottom_) {
        newPage();
    }
}

void PdfPages::newPage() {
    // The number belongs to the page being left, so it is painted before the writer moves on and
    // before page_ rises.
    paintPageNumber();
    writer_.newPage();
    ++page_;
    y_ = 0;
}

void PdfPages::paintPageNumber() {
    painter_.setFont(body_);
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(0, bottom_, width_, writer_.height() - bottom_),
                      Qt::AlignRight | Qt::AlignBottom, QString::number(page_));
}

void PdfPages::finish() {
    // A second call, or one on a document that never opened, does nothing.
    if (painter_.isActive()) {
        paintPageNumber();
        painter_.end();
    }
}
