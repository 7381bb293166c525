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
    // QImageReader reports failure through a null image, not an exception, so the reason has to be
    // fetched from errorString() here and thrown with the file name in front.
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
    // The order matters: showStartLoad needs the widgets from buildLayout, and it must tick the
    // boxes before connectHandlers, or the ticks would run the handlers and repeat changes that
    // loadClockAndTimeSettings has already made to settings.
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

    countdownTimer_ = new QTimer(this);
    countdownTimer_->setObjectName(QStringLiteral("countdownTimer"));
    countdownTimer_->setInterval(1000);
}

QWidget* SettingsDialog::buildSettingsSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    bankSizeLabel_ = redLabel(QStringLiteral("Всего вопросов - "), side);
    bankSizeLabel_->setObjectName(QStringLiteral("bankSizeLabel"));
    bankSizeLabel_->setToolTip(looks::hintText(QStringLiteral("Количество вопросов в тесте")));
    column->addWidget(bankSizeLabel_);

    previousSettings_ = makeReadOnlyNote(side, QStringLiteral("previousSettings"));
    previousSettings_->setToolTip(looks::hintText(QStringLiteral("Предыдущая настройка")));
    previousSettings_->setAccessibleName(QStringLiteral("Предыдущая настройка"));
    const QFontMetrics memoMetrics(previousSettings_->font());
    previousSettings_->setMinimumSize(
        memoMetrics.averageCharWidth() * 48,
        memoMetrics.lineSpacing() * 8 + 2 * int(previousSettings_->document()->documentMargin()));
    column->addWidget(previousSettings_, 1);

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
    questionCountField_ = namedEdit("questionCountField", side);
    addField(questionCountField_, QStringLiteral("&Количество вопросов"), QString());
    grid->addWidget(redLabel(QStringLiteral("Оценки:"), side), row++, 0, 1, 2);
    excellentField_ = namedEdit("excellentField", side);
    addField(excellentField_, QStringLiteral("&отлично"),
             QStringLiteral("Введите количество верных ответов, например, 10-10"));
    goodField_ = namedEdit("goodField", side);
    addField(goodField_, QStringLiteral("&хорошо"),
             QStringLiteral("Введите количество верных ответов,например, 6-9"));
    satisfactoryField_ = namedEdit("satisfactoryField", side);
    addField(satisfactoryField_, QStringLiteral("&удовлетворительно"),
             QStringLiteral("например,  4-5  (можно 5-5)"));
    unsatisfactoryField_ = namedEdit("unsatisfactoryField", side);
    addField(unsatisfactoryField_, QStringLiteral("&неудовлетворительно"),
             QStringLiteral("например,  0-3"));
    column->addLayout(grid);

    okButton_ = dialog_buttons::ok(side);
    exitButton_ = new QPushButton(QStringLiteral("&Выход"), side);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    exitButton_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(exitButton_);
    column->addSpacing(fontMetrics().height() / 2);
    column->addLayout(buttons);
    return side;
}

QWidget* SettingsDialog::buildTimeSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    clockPicture_ = new QLabel(side);
    clockPicture_->setObjectName(QStringLiteral("clockPicture"));
    clockPicture_->setFixedSize(96, 96);
    clockPicture_->setAlignment(Qt::AlignCenter);
    column->addWidget(clockPicture_, 0, Qt::AlignHCenter);

    timeGroup_ = new QGroupBox(side);
    timeGroup_->setObjectName(QStringLiteral("timeGroup"));
    auto* group = new QVBoxLayout(timeGroup_);
    timeIntervalLabel_ = new QLabel(QStringLiteral("Интервал времени"), timeGroup_);
    timeIntervalLabel_->setObjectName(QStringLiteral("timeIntervalLabel"));
    timeIntervalLabel_->setFont(looks::tahoma(11, true));
    group->addWidget(timeIntervalLabel_);

    timeLimitBox_ = new QCheckBox(QStringLiteral("Время о&твета"), timeGroup_);
    timeLimitBox_->setObjectName(QStringLiteral("timeLimitBox"));
    timeLimitBox_->setToolTip(looks::hintText(QStringLiteral("Установить время ответа")));
    group->addWidget(timeLimitBox_);
    showClockBox_ = new QCheckBox(QStringLiteral("&Показывать время"), timeGroup_);
    showClockBox_->setObjectName(QStringLiteral("showClockBox"));
    showClockBox_->setToolTip(
        looks::hintText(QStringLiteral("При установке флажка ученик будет видеть время ")));
    group->addWidget(showClockBox_);

    minutesField_ = new QLineEdit(QStringLiteral("1"), timeGroup_);
    minutesField_->setObjectName(QStringLiteral("minutesField"));
    // Room for three digits and the cursor, and the edit's frame.
    minutesField_->setFixedWidth(
        minutesField_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
        minutesField_->fontMetrics().height());
    minutesCounter_ = new UpDown(minutesField_, 0, time_limit::kMaxMinutes, 1, timeGroup_);
    minutesCounter_->setObjectName(QStringLiteral("minutesCounter"));
    auto* minutesLabel = new QLabel(QStringLiteral("&Минуты"), timeGroup_);
    minutesLabel->setBuddy(minutesField_);
    auto* minutesRow = new QHBoxLayout;
    minutesRow->setSpacing(0);
    minutesRow->addWidget(minutesField_);
    minutesRow->addWidget(minutesCounter_);
    minutesRow->addSpacing(fontMetrics().height() / 2);
    minutesRow->addWidget(minutesLabel);
    minutesRow->addStretch();
    group->addLayout(minutesRow);

    applyButton_ = new QPushButton(QStringLiteral("Пр&именить"), timeGroup_);
    applyButton_->setObjectName(QStringLiteral("applyButton"));
    applyButton_->setAutoDefault(false);
    // The second Выход of the window, for the teacher who set only the time; its own key.
    timeExitButton_ = new QPushButton(QStringLiteral("Выхо&д"), timeGroup_);
    timeExitButton_->setObjectName(QStringLiteral("timeExitButton"));
    timeExitButton_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(timeExitButton_);
    group->addLayout(buttons);
    column->addWidget(timeGroup_);

    setTimeControlsEnabled(false);
    return side;
}

void SettingsDialog::connectHandlers() {
    connect(okButton_, &QPushButton::clicked, this, &SettingsDialog::okPressed);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    onEvent(applyButton_, &QPushButton::clicked, this, [this] { applyTimeLimit(); });
    connect(timeExitButton_, &QPushButton::clicked, this, &QDialog::reject);
    // toggled, not clicked: a change made from code runs the handler as a click does.
    onEvent(timeLimitBox_, &QCheckBox::toggled, this, [this] { switchTimeLimit(); });
    // clicked comes only from the teacher, after toggled, so not from the time settings load.
    onEvent(timeLimitBox_, &QCheckBox::clicked, this, [this] { offerSmallestLimit(); });
    onEvent(showClockBox_, &QCheckBox::toggled, this, [this] { switchShowClock(); });
    onEvent(countdownTimer_, &QTimer::timeout, this, [this] { passCountdownTick(); });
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
    const QSignalBlocker quietLimitBox(timeLimitBox_);
    const QSignalBlocker quietClockBox(showClockBox_);
    timeLimitBox_->setChecked(shown.limitTicked);
    showClockBox_->setChecked(shown.clockTicked);
    setTimeControlsEnabled(shown.limitTicked);
    minutesField_->setText(QString::number(shown.minutes));
    minutesCounter_->setPosition(shown.minutes);
}

void SettingsDialog::showStoredEntries(const std::optional<TestSettingsRecord>& record) {
    const TestSettingsRecord shown = record.value_or(TestSettingsRecord{});
    questionCountField_->setText(cp1251::decode(shown.questionCount));
    excellentField_->setText(cp1251::decode(shown.grade5Range));
    goodField_->setText(cp1251::decode(shown.grade4Range));
    satisfactoryField_->setText(cp1251::decode(shown.grade3Range));
    unsatisfactoryField_->setText(cp1251::decode(shown.grade2Range));
}

void SettingsDialog::showClockPicture() {
    clockPicture_->setPixmap(
        QPixmap::fromImage(readClock(folder_))
            .scaled(clockPicture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
    } keep{settings_, countdownTimer_->isActive()};
    time_limit::load(settings_, folder_);
    showTimeSettings(settings_.currentTimeSettings);
}

void SettingsDialog::showThroughGuard(const QStringList& memoLines) {
    showStoredEntries(settings_files::readTestSettings(folder_));
    showMemoAndAskPassword(memoLines);
}

void SettingsDialog::showMemoAndAskPassword(const QStringList& memoLines) {
    previousSettings_->setPlainText(memoLines.join(QLatin1Char('\n')));
    requests_.askPasswordToOpen();
}

void SettingsDialog::openFromMainWindow() {
    bankSizeLabel_->setText(QStringLiteral("Всего вопросов - ") +
                            QString::number(bankQuestionCount(folder_)));
    previousSettings_->clear();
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

void SettingsDialog::startCountdownTimer() {
    countdownTimer_->start();
}

void SettingsDialog::stopCountdownTimer() {
    countdownTimer_->stop();
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (clockToDecode_) {
        clockToDecode_ = false;
        runHandler([this] { showClockPicture(); });
    }
    looks::centreOnScreen(this);
    questionCountField_->setFocus();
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
        cp1251::encode(questionCountField_->text()), cp1251::encode(excellentField_->text()),
        cp1251::encode(goodField_->text()), cp1251::encode(satisfactoryField_->text()),
        cp1251::encode(unsatisfactoryField_->text())};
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
    if (!timeLimitBox_->isChecked()) {
        return time_limit::fromBoxes(false, false, 0);
    }
    const std::optional<int> minutes = time_limit::minutesOf(minutesField_->text());
    if (!minutes) {
        return std::nullopt;
    }
    return time_limit::fromBoxes(true, showClockBox_->isChecked(), *minutes);
}

// Применить: the counter's position is stored, so the field shows it in place of a number
// beyond the range or a text that is no number.
void SettingsDialog::applyTimeLimit() {
    const TimeSettingsRecord record = time_limit::fromBoxes(
        timeLimitBox_->isChecked(), showClockBox_->isChecked(), minutesCounter_->position());
    time_limit::apply(settings_, folder_, record);
    minutesField_->setText(QString::number(record.minutes));
    message_boxes::showInformation(time_limit::storedNotice(record));
}

// Время ответа
void SettingsDialog::switchTimeLimit() {
    if (timeLimitBox_->isChecked()) {
        setTimeControlsEnabled(true);
        time_limit::switchOn(settings_, showClockBox_->isChecked());
        return;
    }
    showClockBox_->setChecked(false);
    setTimeControlsEnabled(false);
    minutesField_->setText(QStringLiteral("0"));
    time_limit::switchOff(settings_);
    requests_.clearTimeoutNotice();
}

// A limit ticked at 0 minutes would be none: the field offers one minute, ready to be typed over.
void SettingsDialog::offerSmallestLimit() {
    if (!timeLimitBox_->isChecked() || minutesCounter_->position() != 0) {
        return;
    }
    minutesField_->setText(QStringLiteral("1"));
    minutesField_->selectAll();
    minutesField_->setFocus();
}

// Показывать время
void SettingsDialog::switchShowClock() {
    time_limit::setShowClock(settings_, timeLimitBox_->isChecked(), showClockBox_->isChecked());
}

void SettingsDialog::passCountdownTick() {
    // Empty until setCountdownTickHandler is called, and calling an empty std::function would
    // throw.
    if (countdownTickHandler_) {
        countdownTickHandler_();
    }
}

void SettingsDialog::setTimeControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(showClockBox_), static_cast<QWidget*>(minutesField_),
          static_cast<QWidget*>(minutesCounter_), static_cast<QWidget*>(timeIntervalLabel_)}) {
        control->setEnabled(enabled);
    }
}
