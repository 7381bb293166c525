// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader: fills a QTextDocument with the paragraphs the reader finds.
#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

#include <map>
#include <tuple>

class QTextDocument;
class QTextList;

namespace rtf_detail {

// The list a paragraph belongs to; style ListStyleUndefined means none.
struct ListPlacement {
    QTextListFormat::Style style = QTextListFormat::ListStyleUndefined;
    int level = 0;
    int number = 0;  // \ls, or 0 for a list known only from its paragraphs
};

// Fills the document paragraph by paragraph, as one edit block. A paragraph's format is known
// only at its end, so its text is held until the paragraph mark and then goes in after a block
// inserted with that format: no block is formatted twice, as each such change costs about as
// much as the insertion itself in a long document.
class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    void appendText(const QString& text, const QTextCharFormat& format);

    void endParagraph(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                      const ListPlacement& list);

    // A last paragraph without a paragraph mark still gets its format.
    void finish(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                const ListPlacement& list);

private:
    struct Run {
        QString text;
        QTextCharFormat format;
    };

    void addParagraph(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                      const ListPlacement& list);
    void joinList(const ListPlacement& list);

    using ListKey = std::tuple<int, int, int>;  // number, level, style
    QTextCursor cursor_;
    bool firstBlock_ = true;     // the document's own empty block is still unused
    bool paragraphOpen_ = true;  // text came after the last paragraph mark, or none came yet
    QList<Run> runs_;            // the open paragraph's text, one run per change of format
    std::map<ListKey, QTextList*> numberedLists_;
    std::map<ListKey, QTextList*> paragraphLists_;
};

}  // namespace rtf_detail
