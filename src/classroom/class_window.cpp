// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/class_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "classroom/class_config.h"
#include "classroom/server/class_address.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

namespace {

// How often the window looks whether the link has ended the teacher's call.
constexpr int kCallCheckMilliseconds = 100;
const QSize kStartSize(760, 520);

// Компьютер, Ученик, Вопрос, Осталось, Состояние.
constexpr int kColumnCount = 5;

const QString kNone = QStringLiteral("—");

QString questionText(const StationProgress& station) {
    if (station.state != StationProgress::State::Answering || station.question <= 0) {
        return kNone;
    }
    return QStringLiteral("%1 из %2").arg(station.question).arg(station.questions);
}

QString timeLeftText(const StationProgress& station) {
    if (station.state != StationProgress::State::Answering || station.secondsLeft < 0) {
        return kNone;
    }
    return QStringLiteral("%1:%2")
        .arg(station.secondsLeft / 60, 2, 10, QLatin1Char('0'))
        .arg(station.secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

QString stateText(const StationProgress& station) {
    QString text;
    switch (station.state) {
        case StationProgress::State::Answering:
            text = QStringLiteral("отвечает");
            break;
        case StationProgress::State::Waiting:
            text = QStringLiteral("ждёт");
            break;
        case StationProgress::State::Finished:
            // A station without the keys shows the grade once the server has given it.
            text = station.grade.isEmpty()
                       ? QStringLiteral("закончил, оценка ещё не получена")
                       : QStringLiteral("закончил: оценка %1").arg(station.grade);
            break;
    }
    if (station.unsent > 0) {
        text += QStringLiteral(", не отправлено: %1").arg(station.unsent);
    }
    return text;
}

QString summaryText(const ClassLink::Summary& summary) {
    QStringList lines{QStringLiteral("Класс закрыт."),
                      QStringLiteral("Забрано результатов: %1.").arg(summary.taken)};
    if (!summary.running.isEmpty()) {
        lines
            << QStringLiteral("Ещё отвечают: %1.").arg(summary.running.join(QStringLiteral("; ")));
    }
    if (!summary.unsent.isEmpty()) {
        lines << QStringLiteral("Не отправлены результаты: %1.")
                     .arg(summary.unsent.join(QStringLiteral("; ")));
    }
    if (!summary.setAside.isEmpty()) {
        lines << QStringLiteral("Отложены: %1.").arg(summary.setAside.join(QStringLiteral("; ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QPushButton* addButton(QHBoxLayout* row, QWidget* parent, const char* name,
                       const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    row->addWidget(button);
    return button;
}

}  // namespace

ClassWindow::ClassWindow(std::unique_ptr<ClassLink> link) : link_(std::move(link)) {
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(QStringLiteral("Класс"));
    buildLayout();
    connectHandlers();
    folderField->setText(class_config::classFolder());
    statusLine->setText(QStringLiteral("Выберите папку или сервер класса и нажмите «Начать»."));
    updateButtons();
}

ClassWindow::~ClassWindow() = default;

void ClassWindow::buildLayout() {
    looks::applyWindowLooks(this);

    auto* folderLabel = new QLabel(QStringLiteral("&Папка или сервер класса:"), this);
    folderField = new QLineEdit(this);
    folderField->setObjectName(QStringLiteral("folderField"));
    folderField->setPlaceholderText(
        QStringLiteral("папка, service=имя службы или postgresql://сервер/база"));
    folderLabel->setBuddy(folderField);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderField, 1);
    browseButton = addButton(folderRow, this, "browseButton", QStringLiteral("О&бзор…"));

    auto* buttonRow = new QHBoxLayout;
    startButton = addButton(buttonRow, this, "startButton", QStringLiteral("&Начать"));
    finishButton = addButton(buttonRow, this, "finishButton", QStringLiteral("&Закончить"));
    collectButton =
        addButton(buttonRow, this, "collectButton", QStringLiteral("Забрать &результаты"));
    buttonRow->addStretch(1);

    auto* stationsLabel = new QLabel(QStringLiteral("&Компьютеры класса:"), this);
    stationTable = new QTreeWidget(this);
    stationTable->setObjectName(QStringLiteral("stationTable"));
    stationTable->setColumnCount(kColumnCount);
    stationTable->setHeaderLabels({QStringLiteral("Компьютер"), QStringLiteral("Ученик"),
                                   QStringLiteral("Вопрос"), QStringLiteral("Осталось"),
                                   QStringLiteral("Состояние")});
    stationTable->setRootIsDecorated(false);
    stationTable->setUniformRowHeights(true);
    stationTable->setSelectionMode(QAbstractItemView::SingleSelection);
    stationTable->header()->setStretchLastSection(true);
    stationsLabel->setBuddy(stationTable);
    // The column header is a control of its own, so that a screen reader can read what each
    // column holds.
    QHeaderView* columnHeader = stationTable->header();
    columnHeader->setObjectName(QStringLiteral("columnHeader"));
    columnHeader->setAccessibleName(QStringLiteral("Столбцы таблицы компьютеров"));
    columnHeader->setFocusPolicy(Qt::TabFocus);

    auto* asideLabel = new QLabel(QStringLiteral("&Отложенные результаты:"), this);
    setAsideList = new QListWidget(this);
    setAsideList->setObjectName(QStringLiteral("setAsideList"));
    const QFontMetrics metrics(setAsideList->font());
    setAsideList->setMaximumHeight(metrics.lineSpacing() * 5);
    asideLabel->setBuddy(setAsideList);

    collectedLine = new QLabel(this);
    collectedLine->setObjectName(QStringLiteral("collectedLine"));
    statusLine = new QLabel(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addLayout(buttonRow);
    layout->addWidget(stationsLabel);
    layout->addWidget(stationTable, 1);
    layout->addWidget(asideLabel);
    layout->addWidget(setAsideList);
    layout->addWidget(collectedLine);
    layout->addWidget(statusLine);
    setTabOrder(stationTable, columnHeader);
    setTabOrder(columnHeader, setAsideList);

    looks::resizeWithinScreen(this, kStartSize);
}

void ClassWindow::connectHandlers() {
    onEvent(browseButton, &QPushButton::clicked, this, [this] { chooseFolder(); });
    onEvent(startButton, &QPushButton::clicked, this, [this] { startClass(); });
    onEvent(finishButton, &QPushButton::clicked, this, [this] { finishClass(); });
    onEvent(collectButton, &QPushButton::clicked, this, [this] { collectResults(); });

    ClassLink* link = link_.get();
    onEvent(link, &ClassLink::started, this, [this] { showStarted(); });
    connect(link, &ClassLink::stationsChanged, this,
            [this](const std::vector<StationProgress>& stations) {
                runHandler([&] { showStations(stations); });
            });
    connect(link, &ClassLink::collected, this, [this](int taken, const QStringList& setAside) {
        runHandler([&] { showCollected(taken, setAside); });
    });
    connect(link, &ClassLink::finished, this, [this](const ClassLink::Summary& summary) {
        runHandler([&] { showFinished(summary); });
    });
    connect(link, &ClassLink::failed, this,
            [this](const QString& message) { runHandler([&] { showFailure(message); }); });
    connect(link, &ClassLink::reachable, this, [this](bool ok, const QString& message) {
        runHandler([&] { showReachable(ok, message); });
    });

    callEndCheck_.setInterval(kCallCheckMilliseconds);
    onEvent(&callEndCheck_, &QTimer::timeout, this, [this] { checkCallEnded(); });
}

// Обзор…: the class folder, starting from the one in the field (a server's address is no
// place to start from).
void ClassWindow::chooseFolder() {
    const QString field = folderField->text().trimmed();
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка класса"),
        class_address::isServer(field) ? QString() : field);
    if (!chosen.isEmpty()) {
        folderField->setText(chosen);
    }
}

// Начать: the active test goes out to the class folder or server.
void ClassWindow::startClass() {
    const QString folder = folderField->text().trimmed();
    if (folder.isEmpty()) {
        message_boxes::showPlainMessage(
            QStringLiteral("Выберите папку класса: впишите её или нажмите «Обзор…». Для "
                           "сервера класса впишите его службу (service=…) или адрес "
                           "(postgresql://…)."));
        return;
    }
    beginCall();
    link_->start(folder);
}

// Закончить: the publication is closed, what has arrived is taken, and the summary follows.
void ClassWindow::finishClass() {
    beginCall();
    link_->finish();
}

// Забрать результаты: every session waiting in the class folder, also after Закончить.
void ClassWindow::collectResults() {
    beginCall();
    link_->collect();
}

void ClassWindow::showStarted() {
    started_ = true;
    // A password typed into the address is not written to the configuration: .pgpass is the
    // place for it.
    class_config::rememberClassFolder(class_address::displayForm(link_->place()));
    setAsideList->clear();
    collectedLine->clear();
    statusLine->setText(
        QStringLiteral("Класс открыт: %1").arg(class_address::displayForm(link_->place())));
    updateButtons();
}

void ClassWindow::showStations(const std::vector<StationProgress>& stations) {
    stationTable->clear();
    for (const StationProgress& station : stations) {
        stationTable->addTopLevelItem(new QTreeWidgetItem(
            QStringList{station.computer, station.student, questionText(station),
                        timeLeftText(station), stateText(station)}));
    }
}

void ClassWindow::showCollected(int taken, const QStringList& setAside) {
    addSetAside(setAside);
    collectedLine->setText(
        QStringLiteral("Забрано результатов: %1, отложено: %2.").arg(taken).arg(setAside.size()));
}

void ClassWindow::showFinished(const ClassLink::Summary& summary) {
    addSetAside(summary.setAside);
    collectedLine->setText(QStringLiteral("Забрано результатов: %1, отложено: %2.")
                               .arg(summary.taken)
                               .arg(summary.setAside.size()));
    statusLine->setText(QStringLiteral("Класс закрыт."));
    updateButtons();
    message_boxes::showInformation(summaryText(summary));
}

void ClassWindow::showFailure(const QString& message) {
    message_boxes::showPlainMessage(message);
}

void ClassWindow::showReachable(bool ok, const QString& message) {
    const QString place = link_->place();
    if (!ok) {
        statusLine->setText(class_address::isServer(place)
                                ? QStringLiteral("Сервер класса недоступен: %1").arg(message)
                                : QStringLiteral("Папка класса недоступна: %1").arg(message));
    } else if (link_->isOpen()) {
        statusLine->setText(
            QStringLiteral("Класс открыт: %1").arg(class_address::displayForm(place)));
    }
}

void ClassWindow::addSetAside(const QStringList& setAside) {
    setAsideList->addItems(setAside);
}

// The link reports a call's end in several signals (a failure may still be followed by the
// summary), so the buttons come back once it has nothing left to do.
void ClassWindow::beginCall() {
    calling_ = true;
    updateButtons();
    callEndCheck_.start();
}

void ClassWindow::checkCallEnded() {
    if (link_->busy()) {
        return;
    }
    callEndCheck_.stop();
    calling_ = false;
    updateButtons();
}

void ClassWindow::updateButtons() {
    const bool idle = !calling_;
    const bool open = link_->isOpen();
    folderField->setEnabled(idle && !open);
    browseButton->setEnabled(idle && !open);
    startButton->setEnabled(idle && !open);
    finishButton->setEnabled(idle && open);
    collectButton->setEnabled(idle && started_);
}
