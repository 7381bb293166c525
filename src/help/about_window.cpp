// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/about_window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/work_folder.h"
#include "help/picture_file.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/picture_header.h"
#include "widgets/read_only_note.h"

namespace {

QLabel* makeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(looks::tahoma(13, true));
    // Wrapping makes the height depend on the width, which is why fitLabels() has to follow the
    // label's width.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

const QString kNotices = QStringLiteral(
    "   Программа «Зачёт» - свободная программа. Её можно бесплатно использовать в школах и "
    "дома, копировать, передавать другим и изменять на условиях Стандартной общественной "
    "лицензии GNU (GNU General Public License) версии 3 или, по вашему выбору, любой более "
    "поздней версии, опубликованной Фондом свободного программного обеспечения. Полный текст "
    "лицензии - в файле LICENSE среди исходных текстов программы; передавая программу другим, "
    "передавайте вместе с ней её исходные тексты и эту лицензию. Программа предоставляется «как "
    "есть», без каких-либо гарантий, даже без подразумеваемой гарантии пригодности для "
    "определённой цели: её создатели не отвечают за сбои в работе программы и за их последствия, "
    "в том числе за потерю данных; храните копию рабочей папки. Каждый текст теста имеет своего "
    "автора, который и отвечает за его содержание.");

// The start-up check and the display both take the path from here, so they cannot look at
// different files.
QString picturePath(const WorkFolder& folder) {
    return folder.file(QStringLiteral("sholl.bmp"));
}

}  // namespace

AboutWindow::AboutWindow(const WorkFolder& folder)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folder_(folder) {
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("О программе"));
    looks::applyWindowLooks(this);
    setSizeGripEnabled(true);

    // The picture at its own size, whole: the label takes the size of what it shows.
    schoolPicture = new QLabel(this);
    schoolPicture->setObjectName(QStringLiteral("schoolPicture"));
    schoolPicture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    schoolPicture->setScaledContents(false);
    schoolPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    schoolPicture->setAccessibleName(QStringLiteral("Рисунок: школа"));
    makerLabel = makeLabel(QStringLiteral("makerLabel"), this);
    purposeLabel = makeLabel(QStringLiteral("purposeLabel"), this);
    sourcesLabel = makeLabel(QStringLiteral("sourcesLabel"), this);
    remarksLabel = makeLabel(QStringLiteral("remarksLabel"), this);

    termsText = makeReadOnlyNote(this, QStringLiteral("termsText"));
    termsText->setAccessibleName(QStringLiteral("Условия использования"));
    termsText->setFont(looks::tahoma(13));
    termsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    exitButton = new QPushButton(QStringLiteral("&Выход"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setFont(looks::tahoma(11, true));
    exitButton->setDefault(true);

    // Room for a few lines of the notices; the window starts about as large as its texts need
    // at the program's font.
    const QFontMetrics metrics(termsText->font());
    termsText->setMinimumHeight(metrics.lineSpacing() * 6);
    termsText->setMinimumWidth(metrics.averageCharWidth() * 40);

    auto* labels = new QVBoxLayout;
    for (QLabel* label : {makerLabel, purposeLabel, sourcesLabel, remarksLabel}) {
        labels->addWidget(label);
    }
    labels->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(schoolPicture, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(labels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(termsText, 1);
    layout->addWidget(exitButton, 0, Qt::AlignHCenter);
    resize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 32);

    onEvent(exitButton, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void AboutWindow::checkPicture(const WorkFolder& folder) {
    const QString path = picturePath(folder);
    // When the header test fails, load() is called for its exception. If it succeeds all the same,
    // the image is dropped and the check passes.
    if (!picture_header::looksDecodable(path)) {
        // A damaged header fails at once; the load names what is wrong.
        picture_file::load(path);
    }
}

void AboutWindow::fillContents() {
    makerLabel->setText(QStringLiteral("Программу «Зачёт» создаёт проект Zachet."));
    purposeLabel->setText(QStringLiteral("Свободная программа для школ: для учителей и учеников."));
    sourcesLabel->setText(
        QStringLiteral("Исходные тексты и описание - в папке программы, в файле README.md."));
    remarksLabel->setText(
        QStringLiteral("Замечания и пожелания - через проект, как сказано в README.md."));
    // The leading line break leaves an empty line above the notices.
    termsText->setPlainText(QLatin1Char('\n') + kNotices);
    // New texts need new heights, and no resize event need follow to bring them up to date.
    fitLabels();
}

void AboutWindow::fitLabels() {
    // A wrapped label does not ask its window for the height of its lines: each label gets the
    // height its lines need at the width it has, or at the narrowest it may get.
    for (QLabel* label : {makerLabel, purposeLabel, sourcesLabel, remarksLabel}) {
        // The floor is 28 average characters. At 7 pixels a character that is 196, so a label now
        // 150 wide is measured at 196 and one 300 wide at 300.
        const int narrowest = QFontMetrics(label->font()).averageCharWidth() * 28;
        label->setMinimumWidth(narrowest);
        label->setMinimumHeight(label->heightForWidth(std::max(label->width(), narrowest)));
    }
}

void AboutWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitLabels();
}

void AboutWindow::showPicture() {
    // load() throws before setPixmap() is reached, so after a failure the label keeps what it
    // showed.
    schoolPicture->setPixmap(QPixmap::fromImage(picture_file::load(picturePath(folder_))));
}

void AboutWindow::showEvent(QShowEvent* event) {
    fitLabels();
    // fitLabels() may just have raised the minimum heights, so the window grows to hold them; a
    // window already larger keeps its size.
    resize(size().expandedTo(minimumSizeHint()));
    QDialog::showEvent(event);
    // Centred last, because the position depends on the final size.
    looks::centreOnScreen(this);
}

// Выход
void AboutWindow::closeWindow() {
    close();
}
