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
#include <QTimer>
#include <QVBoxLayout>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/run_time_error.h"
#include "settings/previous_settings.h"
#include "settings/settings_check.h"
#include "settings/settings_error_message.h"
#include "settings/settings_files.h"
#include "settings/settings_guard.h"
#include "settings/time_limit.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"
#include "widgets/up_down.h"

namespace {

const QString kClockPicture = QStringLiteral("clock.bmp");
const QString kNoMinutesNotice = QStringLiteral(
    "Время ответа не задано: при 0 минутах время не ограничено.\n"
    "Укажите число минут (от 1 до 100) и нажмите \"Применить\".");

QLabel* redLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(looks::tahoma(13, true));
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

QLineEdit* namedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(90);
    return edit;
}

int bankQuestionCount(const ProgramState& state) {
    return question_bank::countQuestions(question_bank::bankPath(state.folder));
}

}  // namespace

SettingsDialog::SettingsDialog(ProgramState& state, Forms& forms)
    : QDialog(nullptr, looks::fixedDialogFlags()), state_(state), forms_(forms) {
    setObjectName(QStringLiteral("OkRightDlg2"));
    setWindowTitle(QStringLiteral("Настройка"));
    looks::applyWindowLooks(this);
    buildLayout();
    connectHandlers();
}

void SettingsDialog::buildLayout() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildSettingsSide(), 0, Qt::AlignTop);
    layout->addSpacing(16);
    layout->addWidget(buildTimeSide(), 0, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}

QWidget* SettingsDialog::buildSettingsSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    Label1 = redLabel(QStringLiteral("Всего вопросов - "), side);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(looks::hintText(QStringLiteral("Количество вопросов в тесте")));
    column->addWidget(Label1);

    Memo1 = new QPlainTextEdit(side);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setToolTip(looks::hintText(QStringLiteral("Предыдущая настройка")));
    Memo1->setAccessibleName(QStringLiteral("Предыдущая настройка"));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, looks::skyBlue());
    Memo1->setPalette(memoPalette);
    Memo1->setFixedSize(380, QFontMetrics(Memo1->font()).lineSpacing() * 8 + 12);
    column->addWidget(Memo1);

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
    Edit2 = namedEdit("Edit2", side);
    addField(Edit2, QStringLiteral("Количество вопросов"), QString());
    grid->addWidget(redLabel(QStringLiteral("Оценки:"), side), row++, 0, 1, 2);
    Edit3 = namedEdit("Edit3", side);
    addField(Edit3, QStringLiteral("отлично"),
             QStringLiteral("Введите количество верных ответов, например, 10-10"));
    Edit4 = namedEdit("Edit4", side);
    addField(Edit4, QStringLiteral("хорошо"),
             QStringLiteral("Введите количество верных ответов,например, 6-9"));
    Edit5 = namedEdit("Edit5", side);
    addField(Edit5, QStringLiteral("удовлетворительно"),
             QStringLiteral("например,  4-5  (можно 5-5)"));
    Edit6 = namedEdit("Edit6", side);
    addField(Edit6, QStringLiteral("неудовлетворительно"), QStringLiteral("например,  0-3"));
    column->addLayout(grid);

    OKBtn = new QPushButton(QStringLiteral("OK"), side);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Выход"), side);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addSpacing(8);
    column->addLayout(buttons);
    return side;
}

QWidget* SettingsDialog::buildTimeSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    Image1 = new QLabel(side);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(96, 96);
    Image1->setAlignment(Qt::AlignCenter);
    column->addWidget(Image1, 0, Qt::AlignHCenter);

    GroupBox1 = new QGroupBox(side);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* group = new QVBoxLayout(GroupBox1);
    Label3 = new QLabel(QStringLiteral("Интервал времени"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(looks::tahoma(11, true));
    group->addWidget(Label3);

    CheckBox1 = new QCheckBox(QStringLiteral("Время ответа"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(looks::hintText(QStringLiteral("Установить время ответа")));
    group->addWidget(CheckBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("Показывать время"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setToolTip(
        looks::hintText(QStringLiteral("При установке флажка ученик будет видеть время ")));
    group->addWidget(CheckBox2);

    Edit1 = new QLineEdit(QStringLiteral("1"), GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(50);
    UpDown1 = new UpDown(Edit1, 0, time_limit::kMaxMinutes, 1, GroupBox1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* minutesLabel = new QLabel(QStringLiteral("Минуты"), GroupBox1);
    minutesLabel->setBuddy(Edit1);
    auto* minutesRow = new QHBoxLayout;
    minutesRow->setSpacing(0);
    minutesRow->addWidget(Edit1);
    minutesRow->addWidget(UpDown1);
    minutesRow->addSpacing(8);
    minutesRow->addWidget(minutesLabel);
    minutesRow->addStretch();
    group->addLayout(minutesRow);

    Button1 = new QPushButton(QStringLiteral("Применить"), GroupBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Выход"), GroupBox1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    group->addLayout(buttons);
    column->addWidget(GroupBox1);

    setTimeControlsEnabled(false);
    return side;
}

void SettingsDialog::connectHandlers() {
    connect(OKBtn, &QPushButton::clicked, this, &SettingsDialog::okPressed);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // toggled, not clicked: a change made from code runs the handler as a click does.
    onEvent(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    // clicked comes only from the teacher, after toggled, so not from the time settings load.
    onEvent(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1ClickedByTeacher(); });
    onEvent(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void SettingsDialog::FormCreate() {
    QImageReader reader(state_.folder.file(kClockPicture));
    const QImage clock = reader.read();
    if (clock.isNull()) {
        throw RunTimeError(kClockPicture + QStringLiteral(": ") + reader.errorString());
    }
    Image1->setPixmap(QPixmap::fromImage(clock).scaled(Image1->size(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
    loadTimeSettings();
}

void SettingsDialog::loadTimeSettings() {
    // A running countdown belongs to its session: loading the settings gives it no extra time.
    struct KeepRunningCountdown {
        ProgramState& state;
        const bool running;
        const int minutes = state.remainingMinutes;
        const int seconds = state.remainingSeconds;
        ~KeepRunningCountdown() {
            if (running) {
                state.remainingMinutes = minutes;
                state.remainingSeconds = seconds;
            }
        }
    } keep{state_, Timer1->isActive()};
    time_limit::load(state_);
    const TimeSettingsRecord loaded = state_.currentTimeSettings;
    if (!loaded.timeLimitOn) {
        return;
    }
    CheckBox1->setChecked(true);
    UpDown1->setPosition(loaded.minutes);
    Edit1->setText(QString::number(loaded.minutes));
    if (loaded.showClock) {
        CheckBox2->setChecked(true);
    }
}

void SettingsDialog::showThroughGuard(const QStringList& memoLines) {
    Memo1->setPlainText(memoLines.join(QLatin1Char('\n')));
    forms_.settingsGuard->exec();
}

void SettingsDialog::openFromMainWindow() {
    Label1->setText(QStringLiteral("Всего вопросов - ") +
                    QString::number(bankQuestionCount(state_)));
    Memo1->clear();
    const auto stored = settings_files::readTestSettings(state_.folder);
    if (stored) {
        state_.currentTestSettings = *stored;
    }
    const QStringList lines =
        previous_settings::memoLines(state_.currentTestSettings, stored.has_value());
    loadTimeSettings();
    showThroughGuard(lines);
}

void SettingsDialog::setTimer1Handler(std::function<void()> handler) {
    timer1Handler_ = std::move(handler);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    looks::centreOnScreen(this);
    Edit2->setFocus();
}

// OK closes the dialog whatever its handler did; the teacher opens it again after a rejection.
void SettingsDialog::okPressed() {
    runHandler([this] { OKBtnClick(); });
    accept();
}

void SettingsDialog::OKBtnClick() {
    const int bankCount = bankQuestionCount(state_);
    const settings_check::SettingsEntries entries{
        cp1251::encode(Edit2->text()), cp1251::encode(Edit3->text()), cp1251::encode(Edit4->text()),
        cp1251::encode(Edit5->text()), cp1251::encode(Edit6->text())};
    if (settings_check::checkEntries(entries, bankCount, state_.currentTestSettings)) {
        settings_files::saveTestSettings(state_.folder, state_.currentTestSettings);
    } else {
        forms_.settingsError->exec();
    }
}

// Применить: the counter's position is stored, so the field shows it in place of a number
// beyond the range or a text that is no number.
void SettingsDialog::Button1Click() {
    time_limit::apply(state_, UpDown1->position());
    Edit1->setText(QString::number(state_.currentTimeSettings.minutes));
}

// Время ответа
void SettingsDialog::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        setTimeControlsEnabled(true);
        time_limit::switchOn(state_, CheckBox2->isChecked());
        return;
    }
    CheckBox2->setChecked(false);
    setTimeControlsEnabled(false);
    Edit1->setText(QStringLiteral("0"));
    time_limit::switchOff(state_);
    if (forms_.clearTimeoutNotice) {
        forms_.clearTimeoutNotice();
    }
}

void SettingsDialog::CheckBox1ClickedByTeacher() {
    if (CheckBox1->isChecked() && UpDown1->position() == 0) {
        message_boxes::showInformation(kNoMinutesNotice);
    }
}

// Показывать время
void SettingsDialog::CheckBox2Click() {
    time_limit::setShowClock(state_, CheckBox1->isChecked(), CheckBox2->isChecked());
}

void SettingsDialog::Timer1Timer() {
    if (timer1Handler_) {
        timer1Handler_();
    }
}

void SettingsDialog::setTimeControlsEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(Edit1),
                             static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Label3)}) {
        control->setEnabled(enabled);
    }
}
