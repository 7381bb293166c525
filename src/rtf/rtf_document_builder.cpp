// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_document_builder.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextList>

#include <utility>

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
    paragraphOpen_ = true;
    // Neighbouring runs of one format become one fragment in the document anyway.
    if (!runs_.isEmpty() && runs_.last().format == format) {
        runs_.last().text += text;
        return;
    }
    runs_.append({text, format});
}

void DocumentBuilder::endParagraph(const QTextBlockFormat& format,
                                   const QTextCharFormat& markFormat, const ListPlacement& list) {
    addParagraph(format, markFormat, list);
    // Closed until more text comes, so finish() adds no empty paragraph after a final mark. Input
    // with neither text nor mark still counts as open, and finish() then formats the empty first
    // block.
    paragraphOpen_ = false;
}

void DocumentBuilder::finish(const QTextBlockFormat& format, const QTextCharFormat& markFormat,
                             const ListPlacement& list) {
    if (paragraphOpen_)
        addParagraph(format, markFormat, list);
}

void DocumentBuilder::addParagraph(const QTextBlockFormat& format,
                                   const QTextCharFormat& markFormat, const ListPlacement& list) {
    // A new document already holds one empty block; inserting another would leave a blank
    // paragraph at the top.
    if (firstBlock_) {
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(markFormat);
        firstBlock_ = false;
    } else {
        cursor_.insertBlock(format, markFormat);
    }
    for (const Run& run : std::as_const(runs_))
        cursor_.insertText(run.text, run.format);
    runs_.clear();
    // Must follow the block's insertion, as joinList() acts on the block the cursor is in.
    joinList(list);
}

void DocumentBuilder::joinList(const ListPlacement& list) {
    if (list.style == QTextListFormat::ListStyleUndefined) {
        paragraphLists_.clear();  // a plain paragraph ends lists known only by paragraph
        return;
    }
    // Numbered lists (\ls) continue across interruptions, as in word processors.
    auto& lists = list.number > 0 ? numberedLists_ : paragraphLists_;
    // Level and style are part of the key, so one \ls number used at levels 0 and 1 gives two
    // lists, with indents 1 and 2.
    const auto key = std::make_tuple(list.number, list.level, int(list.style));
    if (const auto found = lists.find(key); found != lists.end()) {
        found->second->add(cursor_.block());
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(list.style);
    listFormat.setIndent(list.level + 1);
    // createList() also makes the current block the first item, so no add() is needed. The
    // document owns the list; the map just points to it.
    lists[key] = cursor_.createList(listFormat);
}

}  // namespace rtf_detail
