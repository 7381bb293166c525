#include "paper/document_files.h"

#include <QStringDecoder>
#include <QTextDocument>

#include "platform/cp1251.h"
#include "platform/record_file.h"

// Until the RTF writer and reader are in, the rich text travels as Qt's HTML.
namespace document_files {
namespace {

QString decodePlainText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? cp1251::decode(bytes.toStdString()) : text;
}

}  // namespace

void loadDocument(const QString& fileName, QTextDocument& document) {
    const QString text = decodePlainText(whole_file::read(fileName));
    if (Qt::mightBeRichText(text)) {
        document.setHtml(text);
    } else {
        document.setPlainText(text);
    }
}

void saveDocument(const QTextDocument& document, const QString& fileName) {
    whole_file::rewrite(fileName, document.toHtml().toUtf8());
}

}  // namespace document_files
