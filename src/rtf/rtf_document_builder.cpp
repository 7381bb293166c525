#include "rtf/rtf_document_builder.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextList>

namespace rtf_detail {

DocumentBuilder::DocumentBuilder(QTextDocument& document) : cursor_(&document) {
    cursor_.beginEditBlock();
}

DocumentBuilder::~DocumentBuilder() {
    cursor_.endEditBlock();
}

void DocumentBuilder::appendText(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty())
        return;
    startBlockIfDue();
    cursor_.insertText(text, format);
}

void DocumentBuilder::endParagraph(const QTextBlockFormat& format,
                                   const QTextCharFormat& markFormat, const ListPlacement& list) {
    startBlockIfDue();
    applyParagraph(format, markFormat, list);
    blockDue_ = true;
}

void DocumentBuilder::finish(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                             const ListPlacement& list) {
    if (!blockDue_)
        applyParagraph(format, markFormat, list);
}

void DocumentBuilder::startBlockIfDue() {
    if (!blockDue_)
        return;
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockDue_ = false;
}

void DocumentBuilder::applyParagraph(const QTextBlockFormat& format,
                                     const QTextCharFormat& markFormat, const ListPlacement& list) {
    cursor_.setBlockFormat(format);
    cursor_.setBlockCharFormat(markFormat);
    if (list.style == QTextListFormat::ListStyleUndefined) {
        paragraphLists_.clear();  // a plain paragraph ends lists known only by paragraph
        return;
    }
    // Numbered lists (\ls) continue across interruptions, as in word processors.
    auto& lists = list.number > 0 ? numberedLists_ : paragraphLists_;
    const auto key = std::make_tuple(list.number, list.level, int(list.style));
    if (const auto found = lists.find(key); found != lists.end()) {
        found->second->add(cursor_.block());
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(list.style);
    listFormat.setIndent(list.level + 1);
    lists[key] = cursor_.createList(listFormat);
}

}  // namespace rtf_detail
