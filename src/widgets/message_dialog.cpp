#include "widgets/message_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/looks.h"

MessageDialog::MessageDialog(const QString& caption, const QStringList& lines,
                             const QString& buttonCaption, Looks memoLooks, QWidget* parent)
    : QDialog(parent, looks::fixedDialogFlags()) {
    setWindowTitle(caption);
    looks::applyWindowLooks(this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(looks::tahoma(memoLooks.pixelSize, memoLooks.boldRed));
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, looks::skyBlue());
    if (memoLooks.boldRed) {
        palette.setColor(QPalette::Text, Qt::red);
    }
    Memo1->setPalette(palette);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->setAccessibleName(lines.join(QLatin1Char(' ')).simplified());
    const QFontMetrics metrics(Memo1->font());
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    Memo1->setFixedSize(width + 40, metrics.lineSpacing() * static_cast<int>(lines.size()) + 16);

    OKBtn = new QPushButton(buttonCaption, this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    // The memo never takes the focus, so the button that has it reads the message out.
    OKBtn->setAccessibleDescription(Memo1->accessibleName());
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    OKBtn->setFocus();
}
