#include "paper/too_few_tasks_message.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/looks.h"

TooFewTasksMessage::TooFewTasksMessage() : QDialog(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("OKRightDlg123"));
    looks::applyWindowLooks(this);

    Label1 = new QLabel(
        looks::hintText(QStringLiteral("У вас нет столько задач.\r Повторите заново.")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(looks::tahoma(13));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAccessibleDescription(Label1->text());
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(Label1->text());
}

void TooFewTasksMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    OKBtn->setFocus();
}
