#include "help/about_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/work_folder.h"
#include "help/picture_file.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"

namespace {

QLabel* makeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(looks::tahoma(13, true));
    label->setWordWrap(true);
    return label;
}

const QString kNotices = QStringLiteral(
    "   Программа «Зачёт» - свободная программа. Её можно бесплатно использовать в школах "
    "и дома, копировать и передавать другим, изучать и изменять её исходные тексты при "
    "условии, что вместе с программой передаются её исходные тексты и эти условия. "
    "Программа предоставляется «как есть», без каких-либо гарантий: её создатели не "
    "отвечают за сбои в работе программы и за их последствия, в том числе за потерю "
    "данных; храните копию рабочей папки. Каждый текст теста имеет своего автора, "
    "который и отвечает за его содержание.");

}  // namespace

AboutWindow::AboutWindow(const WorkFolder& folder)
    : QDialog(nullptr, looks::fixedDialogFlags()), folder_(folder) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    looks::applyWindowLooks(this);
    setFixedSize(522, 398);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(105, 65);
    Image1->setScaledContents(false);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Рисунок: школа"));
    Label1 = makeLabel(QStringLiteral("Label1"), this);
    Label2 = makeLabel(QStringLiteral("Label2"), this);
    Label3 = makeLabel(QStringLiteral("Label3"), this);
    Label4 = makeLabel(QStringLiteral("Label4"), this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Условия использования"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(looks::tahoma(13));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, looks::skyBlue());
    Memo1->setPalette(palette);

    Button1 = new QPushButton(QStringLiteral("Выход"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(looks::tahoma(11, true));
    Button1->setDefault(true);

    auto* labels = new QVBoxLayout;
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        labels->addWidget(label);
    }
    labels->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(labels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void AboutWindow::FormCreate() {
    Label1->setText(QStringLiteral("Программу «Зачёт» создаёт проект Zachet."));
    Label2->setText(QStringLiteral("Свободная программа для школ: для учителей и учеников."));
    Label3->setText(
        QStringLiteral("Исходные тексты и описание - в папке программы, в файле README.md."));
    Label4->setText(
        QStringLiteral("Замечания и пожелания - через проект, как сказано в README.md."));
    Memo1->setPlainText(QLatin1Char('\n') + kNotices);
    Image1->setPixmap(
        QPixmap::fromImage(picture_file::load(folder_.file(QStringLiteral("sholl.bmp")))));
}

void AboutWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
}

// Выход
void AboutWindow::Button1Click() {
    close();
}
