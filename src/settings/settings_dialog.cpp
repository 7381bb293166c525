// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "settings/previous_settings.h"
#include "settings/settings_check.h"
#include "settings/settings_files.h"
#include "settings/settings_state.h"
#include "settings/time_limit.h"
#include "widgets/dialog_buttons.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/picture_header.h"
#include "widgets/read_only_note.h"
#include "widgets/up_down.h"

namespace {

const QString kClockPicture = QStringLiteral("clock.bmp");
const QString kMinutesRefused = QStringLiteral(
    "В поле \"Минуты\" должно быть целое число от 0 до 100.\n"
    "Исправьте его и нажмите OK снова: настройка не сохранена.");

QLabel* redLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(looks::tahoma(13, true));
    looks::setAlertColour(label);
    return label;
}

QLineEdit* namedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("30-30")) * 2);
    return edit;
}

// The clock picture, or the reason it cannot be read.
QImage readClock(const WorkFolder& folder) {
    QImageReader reader(folder.file(kClockPicture));
    QImage clock = reader.read();
    if (clock.isNull()) {
        throw RunTimeError(kClockPicture + QStringLiteral(": ") + reader.errorString());
    }
    return clock;
}

int bankQuestionCount(const WorkFolder& folder) {
    return question_bank::countQuestions(question_bank::bankPath(folder));
}

}  // namespace

SettingsDialog::SettingsDialog(const WorkFolder& folder, SettingsState& settings,
                               const StartLoad& loaded)
    : QDialog(nullptr, looks::fixedDialogFlags()), folder_(folder), settings_(settings) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("Настройка"));
    looks::applyWindowLooks(this);
    buildLayout();
    showStartLoad(loaded);
    connectHandlers();
}

void SettingsDialog::buildLayout() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildSettingsSide(), 1);
    layout->addSpacing(fontMetrics().height());
    layout->addWidget(buildTimeSide(), 0, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    countdownTimer = new QTimer(this);
    countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    countdownTimer->setInterval(1000);
}

QWidget* SettingsDialog::buildSettingsSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    bankSizeLabel = redLabel(QStringLiteral("Всего вопросов - "), side);
    bankSizeLabel->setObjectName(QStringLiteral("bankSizeLabel"));
    bankSizeLabel->setToolTip(looks::hintText(QStringLiteral("Количество вопросов в тесте")));
    column->addWidget(bankSizeLabel);

    previousSettings = makeReadOnlyNote(side, QStringLiteral("previousSettings"));
    previousSettings->setToolTip(looks::hintText(QStringLiteral("Предыдущая настройка")));
    previousSettings->setAccessibleName(QStringLiteral("Предыдущая настройка"));
    const QFontMetrics memoMetrics(previousSettings->font());
    previousSettings->setMinimumSize(
        memoMetrics.averageCharWidth() * 48,
        memoMetrics.lineSpacing() * 8 + 2 * int(previousSettings->document()->documentMargin()));
    column->addWidget(previousSettings, 1);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addField = [&](QLineEdit* edit, const QString& caption, const QString& above) {
        if (!above.isEmpty()) {
            grid->addWidget(new QLabel(above, side), row++, 0, 1, 2);
        }
        auto* label = new QLabel(caption, side);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1, Qt::AlignLeft);
    };
    questionCountField = namedEdit("questionCountField", side);
    addField(questionCountField, QStringLiteral("&Количество вопросов"), QString());
    grid->addWidget(redLabel(QStringLiteral("Оценки:"), side), row++, 0, 1, 2);
    excellentField = namedEdit("excellentField", side);
    addField(excellentField, QStringLiteral("&отлично"),
             QStringLiteral("Введите количество верных ответов, например, 10-10"));
    goodField = namedEdit("goodField", side);
    addField(goodField, QStringLiteral("&хорошо"),
             QStringLiteral("Введите количество верных ответов,например, 6-9"));
    satisfactoryField = namedEdit("satisfactoryField", side);
    addField(satisfactoryField, QStringLiteral("&удовлетворительно"),
             QStringLiteral("например,  4-5  (можно 5-5)"));
    unsatisfactoryField = namedEdit("unsatisfactoryField", side);
    addField(unsatisfactoryField, QStringLiteral("&неудовлетворительно"),
             QStringLiteral("например,  0-3"));
    column->addLayout(grid);

    okButton = dialog_buttons::ok(side);
    exitButton = new QPushButton(QStringLiteral("&Выход"), side);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(exitButton);
    column->addSpacing(fontMetrics().height() / 2);
    column->addLayout(buttons);
    return side;
}

QWidget* SettingsDialog::buildTimeSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    clockPicture = new QLabel(side);
    clockPicture->setObjectName(QStringLiteral("clockPicture"));
    clockPicture->setFixedSize(96, 96);
    clockPicture->setAlignment(Qt::AlignCenter);
    column->addWidget(clockPicture, 0, Qt::AlignHCenter);

    timeGroup = new QGroupBox(side);
    timeGroup->setObjectName(QStringLiteral("timeGroup"));
    auto* group = new QVBoxLayout(timeGroup);
    timeIntervalLabel = new QLabel(QStringLiteral("Интервал времени"), timeGroup);
    timeIntervalLabel->setObjectName(QStringLiteral("timeIntervalLabel"));
    timeIntervalLabel->setFont(looks::tahoma(11, true));
    group->addWidget(timeIntervalLabel);

    timeLimitBox = new QCheckBox(QStringLiteral("Время о&твета"), timeGroup);
    timeLimitBox->setObjectName(QStringLiteral("timeLimitBox"));
    timeLimitBox->setToolTip(looks::hintText(QStringLiteral("Установить время ответа")));
    group->addWidget(timeLimitBox);
    showClockBox = new QCheckBox(QStringLiteral("&Показывать время"), timeGroup);
    showClockBox->setObjectName(QStringLiteral("showClockBox"));
    showClockBox->setToolTip(
        looks::hintText(QStringLiteral("При установке флажка ученик будет видеть время ")));
    group->addWidget(showClockBox);

    minutesField = new QLineEdit(QStringLiteral("1"), timeGroup);
    minutesField->setObjectName(QStringLiteral("minutesField"));
    // Room for three digits and the cursor, and the edit's frame.
    minutesField->setFixedWidth(
        minutesField->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
        minutesField->fontMetrics().height());
    minutesCounter = new UpDown(minutesField, 0, time_limit::kMaxMinutes, 1, timeGroup);
    minutesCounter->setObjectName(QStringLiteral("minutesCounter"));
    auto* minutesLabel = new QLabel(QStringLiteral("&Минуты"), timeGroup);
    minutesLabel->setBuddy(minutesField);
    auto* minutesRow = new QHBoxLayout;
    minutesRow->setSpacing(0);
    minutesRow->addWidget(minutesField);
    minutesRow->addWidget(minutesCounter);
    minutesRow->addSpacing(fontMetrics().height() / 2);
    minutesRow->addWidget(minutesLabel);
    minutesRow->addStretch();
    group->addLayout(minutesRow);

    applyButton = new QPushButton(QStringLiteral("Пр&именить"), timeGroup);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setAutoDefault(false);
    // The second Выход of the window, for the teacher who set only the time; its own key.
    timeExitButton = new QPushButton(QStringLiteral("Выхо&д"), timeGroup);
    timeExitButton->setObjectName(QStringLiteral("timeExitButton"));
    timeExitButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton);
    buttons->addWidget(timeExitButton);
    group->addLayout(buttons);
    column->addWidget(timeGroup);

    setTimeControlsEnabled(false);
    return side;
}

void SettingsDialog::connectHandlers() {
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::okPressed);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    onEvent(applyButton, &QPushButton::clicked, this, [this] { applyTimeLimit(); });
    connect(timeExitButton, &QPushButton::clicked, this, &QDialog::reject);
    // toggled, not clicked: a change made from code runs the handler as a click does.
    onEvent(timeLimitBox, &QCheckBox::toggled, this, [this] { switchTimeLimit(); });
    // clicked comes only from the teacher, after toggled, so not from the time settings load.
    onEvent(timeLimitBox, &QCheckBox::clicked, this, [this] { offerSmallestLimit(); });
    onEvent(showClockBox, &QCheckBox::toggled, this, [this] { switchShowClock(); });
    onEvent(countdownTimer, &QTimer::timeout, this, [this] { passCountdownTick(); });
}

void SettingsDialog::loadClockAndTimeSettings(const WorkFolder& folder, SettingsState& settings,
                                              StartLoad& loaded) {
    if (!picture_header::looksDecodable(folder.file(kClockPicture))) {
        // A damaged header fails at once; the read names what is wrong.
        readClock(folder);
    }
    loaded.clockFound = true;
    time_limit::load(settings, folder);
    loaded.timeSettings = settings.currentTimeSettings;
}

// Without a start-up load the current time settings are all zero: no limit.
void SettingsDialog::showStartLoad(const StartLoad& loaded) {
    clockToDecode_ = loaded.clockFound;
    showTimeSettings(loaded.timeSettings.value_or(TimeSettingsRecord{}));
}

void SettingsDialog::showTimeSettings(const TimeSettingsRecord& record) {
    const time_limit::Shown shown = time_limit::shownFor(record);
    const QSignalBlocker quietLimitBox(timeLimitBox);
    const QSignalBlocker quietClockBox(showClockBox);
    timeLimitBox->setChecked(shown.limitTicked);
    showClockBox->setChecked(shown.clockTicked);
    setTimeControlsEnabled(shown.limitTicked);
    minutesField->setText(QString::number(shown.minutes));
    minutesCounter->setPosition(shown.minutes);
}

void SettingsDialog::showStoredEntries(const std::optional<TestSettingsRecord>& record) {
    const TestSettingsRecord shown = record.value_or(TestSettingsRecord{});
    questionCountField->setText(cp1251::decode(shown.questionCount));
    excellentField->setText(cp1251::decode(shown.grade5Range));
    goodField->setText(cp1251::decode(shown.grade4Range));
    satisfactoryField->setText(cp1251::decode(shown.grade3Range));
    unsatisfactoryField->setText(cp1251::decode(shown.grade2Range));
}

void SettingsDialog::showClockPicture() {
    clockPicture->setPixmap(
        QPixmap::fromImage(readClock(folder_))
            .scaled(clockPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SettingsDialog::loadTimeSettings() {
    // A running countdown belongs to its session: loading the settings gives it no extra time.
    struct KeepRunningCountdown {
        SettingsState& settings;
        const bool running;
        const int minutes = settings.remainingMinutes;
        const int seconds = settings.remainingSeconds;
        ~KeepRunningCountdown() {
            if (running) {
                settings.remainingMinutes = minutes;
                settings.remainingSeconds = seconds;
            }
        }
    } keep{settings_, countdownTimer->isActive()};
    time_limit::load(settings_, folder_);
    showTimeSettings(settings_.currentTimeSettings);
}

void SettingsDialog::showThroughGuard(const QStringList& memoLines) {
    showStoredEntries(settings_files::readTestSettings(folder_));
    showMemoAndAskPassword(memoLines);
}

void SettingsDialog::showMemoAndAskPassword(const QStringList& memoLines) {
    previousSettings->setPlainText(memoLines.join(QLatin1Char('\n')));
    requests_.askPasswordToOpen();
}

void SettingsDialog::openFromMainWindow() {
    bankSizeLabel->setText(QStringLiteral("Всего вопросов - ") +
                           QString::number(bankQuestionCount(folder_)));
    previousSettings->clear();
    const auto stored = settings_files::readTestSettings(folder_);
    if (stored) {
        settings_.currentTestSettings = *stored;
    }
    const QStringList lines =
        previous_settings::memoLines(settings_.currentTestSettings, stored.has_value());
    loadTimeSettings();
    showStoredEntries(stored);
    showMemoAndAskPassword(lines);
}

void SettingsDialog::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void SettingsDialog::setCountdownTickHandler(std::function<void()> handler) {
    countdownTickHandler_ = std::move(handler);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (clockToDecode_) {
        clockToDecode_ = false;
        runHandler([this] { showClockPicture(); });
    }
    looks::centreOnScreen(this);
    questionCountField->setFocus();
}

// OK closes the dialog once everything is stored; a refused field keeps it open with what the
// teacher typed, to be put right.
void SettingsDialog::okPressed() {
    bool saved = false;
    runHandler([&] { saved = checkAndSaveAll(); });
    if (saved) {
        accept();
    }
}

bool SettingsDialog::checkAndSaveAll() {
    const int bankCount = bankQuestionCount(folder_);
    const settings_check::SettingsEntries entries{
        cp1251::encode(questionCountField->text()), cp1251::encode(excellentField->text()),
        cp1251::encode(goodField->text()), cp1251::encode(satisfactoryField->text()),
        cp1251::encode(unsatisfactoryField->text())};
    if (!settings_check::checkEntries(entries, bankCount, settings_.currentTestSettings)) {
        requests_.showEntriesRejected();
        return false;
    }
    const std::optional<TimeSettingsRecord> time = timeSettingsShown();
    if (!time) {
        message_boxes::showInformation(kMinutesRefused);
        return false;
    }
    settings_files::saveBoth(folder_, settings_.currentTestSettings, *time);
    settings_.currentTimeSettings = *time;
    return true;
}

std::optional<TimeSettingsRecord> SettingsDialog::timeSettingsShown() const {
    if (!timeLimitBox->isChecked()) {
        return time_limit::fromBoxes(false, false, 0);
    }
    const std::optional<int> minutes = time_limit::minutesOf(minutesField->text());
    if (!minutes) {
        return std::nullopt;
    }
    return time_limit::fromBoxes(true, showClockBox->isChecked(), *minutes);
}

// Применить: the counter's position is stored, so the field shows it in place of a number
// beyond the range or a text that is no number.
void SettingsDialog::applyTimeLimit() {
    const TimeSettingsRecord record = time_limit::fromBoxes(
        timeLimitBox->isChecked(), showClockBox->isChecked(), minutesCounter->position());
    time_limit::apply(settings_, folder_, record);
    minutesField->setText(QString::number(record.minutes));
    message_boxes::showInformation(time_limit::storedNotice(record));
}

// Время ответа
void SettingsDialog::switchTimeLimit() {
    if (timeLimitBox->isChecked()) {
        setTimeControlsEnabled(true);
        time_limit::switchOn(settings_, showClockBox->isChecked());
        return;
    }
    showClockBox->setChecked(false);
    setTimeControlsEnabled(false);
    minutesField->setText(QStringLiteral("0"));
    time_limit::switchOff(settings_);
    requests_.clearTimeoutNotice();
}

// A limit ticked at 0 minutes would be none: the field offers one minute, ready to be typed over.
void SettingsDialog::offerSmallestLimit() {
    if (!timeLimitBox->isChecked() || minutesCounter->position() != 0) {
        return;
    }
    minutesField->setText(QStringLiteral("1"));
    minutesField->selectAll();
    minutesField->setFocus();
}

// Показывать время
void SettingsDialog::switchShowClock() {
    time_limit::setShowClock(settings_, timeLimitBox->isChecked(), showClockBox->isChecked());
}

void SettingsDialog::passCountdownTick() {
    if (countdownTickHandler_) {
        countdownTickHandler_();
    }
}

void SettingsDialog::setTimeControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(showClockBox), static_cast<QWidget*>(minutesField),
          static_cast<QWidget*>(minutesCounter), static_cast<QWidget*>(timeIntervalLabel)}) {
        control->setEnabled(enabled);
    }
}
