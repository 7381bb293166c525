// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printed document painted straight onto A4 PDF pages, top to bottom: titles, paragraphs and
// a table whose rows come one at a time, with the table's heading row again at the top of each
// new page and the page number at the foot of each page. Every row is laid out and painted once,
// so the time grows with the number of rows and the memory with the PDF alone.

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

class PdfPages {
public:
    struct Column {
        QString heading;
        qreal share;  // of the width of the page's text
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    // Begins the first page; false from isOpen() when the device cannot be painted on.
    PdfPages(QIODevice* device, const QString& documentTitle);
    bool isOpen() const { return painter_.isActive(); }

    void title(const QString& text);
    void subtitle(const QString& text);
    // Each line of text ('\n' between lines) wraps at the page's width; runs of spaces stay.
    void paragraph(const QString& text);

    // The share of the page's text width that a cell needs to hold text on one line.
    qreal shareToFit(const QString& text) const;

    // Starts a table with these columns (their shares add up to one) and paints its heading row.
    void startTable(std::vector<Column> columns);
    // One row, a cell per column; a row that does not fit below goes to a new page.
    void row(const QStringList& cells);
    void endTable();
    // The lines the text takes in the given column of the table started last.
    int linesInColumn(const QString& text, std::size_t column);

    // Paints the last page's number and completes the PDF.
    void finish();

private:
    qreal points(qreal value) const;
    void ensureRoom(qreal height);
    void newPage();
    void paintText(const QString& text, const QFont& font, qreal spaceAfter);
    void paintRow(const QStringList& cells, bool headingRow);
    QStringList headings() const;
    void paintPageNumber();

    QPdfWriter writer_;
    QPainter painter_;
    QFont body_;
    QFont bold_;
    QFont title_;
    QFont subtitle_;
    qreal width_ = 0;
    qreal bottom_ = 0;  // where the body of a page ends, above the page number
    qreal y_ = 0;
    int page_ = 1;
    std::vector<Column> columns_;
};
