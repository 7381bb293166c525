// Internal to the RTF reader: fills a QTextDocument with the paragraphs the reader finds.
#pragma once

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
// only at its end, so it is applied to the block when the paragraph mark arrives.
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
    void startBlockIfDue();
    void applyParagraph(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                        const ListPlacement& list);

    using ListKey = std::tuple<int, int, int>;  // number, level, style
    QTextCursor cursor_;
    bool blockDue_ = false;  // the last paragraph is closed; the next text opens a block
    std::map<ListKey, QTextList*> numberedLists_;
    std::map<ListKey, QTextList*> paragraphLists_;
};

}  // namespace rtf_detail
