// SPDX-License-Identifier: GPL-3.0-or-later
// The testing window: students sit the active test here one after another, see their grade
// and the corrections of their wrong answers.
#include "testing/testing_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "settings/settings_state.h"
#include "system/services.h"
#include "system/tone.h"
#include "testing/countdown.h"
#include "testing/question_picture.h"
#include "testing/remaining_time_label.h"
#include "testing/session.h"
#include "testing/session_verdict.h"
#include "testing/testing_state.h"
#include "widgets/event_handler.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

namespace {

const QStringList kNoQuestionsOrSettings = {
    QStringLiteral("Возможно у вас нет "), QStringLiteral("вопросов для тестирования."),
    QStringLiteral("Или нет данных"), QStringLiteral("для контроля.")};
const QString kTooFewQuestions =
    QStringLiteral("В тесте меньше вопросов, чем задано в настройке.\n\rОбратитесь к учителю.");
const QString kPraise = QStringLiteral("           Молодец");
const QString kReviewHeader = QStringLiteral("ВОПРОС НА КОТОРЫЙ ВЫ НЕПРАВИЛЬНО ОТВЕТИЛИ");
const QString kYourAnswer = QStringLiteral("Ваш ответ: ");
const QString kNothingChosen = QStringLiteral("не выбран");
const QString kGradeAwaited =
    QStringLiteral("Ответы сохранены. Оценка появится, когда их примет сервер класса.");
const QString kGradeAwaitsLink =
    QStringLiteral("Ответы сохранены на этом компьютере. Оценка появится, когда связь с "
                   "сервером класса восстановится.");
const QString kGradeRefused =
    QStringLiteral("Сервер класса не принял ответы. Обратитесь к учителю.");

// The smallest sizes of the texts, in characters and lines of their own font.
constexpr int kQuestionMinColumns = 40;
constexpr int kQuestionMinLines = 5;
constexpr int kAnswerMinColumns = 50;
constexpr int kAnswerMinLines = 2;
// The size the window opens with, where the screen leaves room for it.
const QSize kStartSize(1016, 706);
// The picture's place beside the question, kept while no picture is shown, so that the texts
// do not move from one question to the next.
const QSize kPictureSize(321, 273);

QPlainTextEdit* makeTextBox(QWidget* parent, const QString& name, const QFont& font) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

// A text box's height for the given number of lines of its font, with its frame and margins.
int heightForLines(const QPlainTextEdit* box, int lines) {
    // The document margin and the frame each occur at the top and at the bottom, hence twice. Both
    // are read from the box as it is now, so a changed margin has to be set before the height is
    // asked for.
    const int margins = static_cast<int>(2 * box->document()->documentMargin());
    return box->fontMetrics().lineSpacing() * lines + margins + 2 * box->frameWidth();
}

void setMinimumText(QPlainTextEdit* box, int columns, int lines) {
    // The minimum keeps a few lines readable in a small window; the expanding policy lets the box
    // take the space that the layout has left over.
    box->setMinimumSize(box->fontMetrics().averageCharWidth() * columns,
                        heightForLines(box, lines));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void retainSizeWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

// Enter presses the focused button; anywhere else it goes on with the session.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(looks::tahoma(13));
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TestingWindow::TestingWindow(const WorkFolder& folder, TestingState& testing,
                             SettingsState& settings, Services& services)
    : folder_(folder), testing_(testing), settings_(settings), services_(services) {
    setObjectName(QStringLiteral("testingWindow"));
    setWindowTitle(QStringLiteral("Тест"));
    // The widgets have to exist before connectHandlers() uses their pointers.
    buildLayout();
    connectHandlers();
}

TestingWindow::~TestingWindow() = default;

// The start, the countdown and the way to the settings call these requests without testing whether
// they are set, so they have to be given before the window is used.
void TestingWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void TestingWindow::buildLayout() {
    looks::applyWindowLooks(this);

    remainingTime_ = new RemainingTimeLabel(this);
    remainingTime_->setObjectName(QStringLiteral("remainingTime"));
    remainingTime_->setFont(looks::tahoma(16, true));
    // Room for the widest time, so that the ticking clock never changes the layout.
    remainingTime_->setMinimumWidth(
        remainingTime_->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    timeUpNotice_ =
        makeLabel(this, QStringLiteral("timeUpNotice"), QString(), looks::tahoma(13, true));
    looks::setAlertColour(timeUpNotice_);
    timeUpNotice_->hide();

    questionText_ = makeTextBox(this, QStringLiteral("questionText"), looks::tahoma(13));
    questionText_->setAccessibleName(QStringLiteral("Вопрос"));
    setMinimumText(questionText_, kQuestionMinColumns, kQuestionMinLines);

    auto* pictureArea = new QWidget(this);
    pictureArea->setObjectName(QStringLiteral("pictureArea"));
    pictureArea->setFixedSize(kPictureSize);
    questionPicture_ = new QLabel(pictureArea);
    questionPicture_->setObjectName(QStringLiteral("questionPicture"));
    questionPicture_->setScaledContents(true);
    questionPicture_->setAccessibleName(QStringLiteral("Рисунок к вопросу"));
    questionPicture_->hide();
    auto* pictureLayout = new QVBoxLayout(pictureArea);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(questionPicture_);

    answersHeading_ =
        makeLabel(this, QStringLiteral("answersHeading"), QString(), looks::tahoma(16, true));
    // The heading keeps its line while it is empty, so the answers stay in place.
    answersHeading_->setMinimumHeight(answersHeading_->fontMetrics().height());

    auto* answers = new QGridLayout;
    answers->setColumnStretch(2, 1);
    for (int row = 0; row < 4; ++row) {
        const QString number = QString::number(row + 1);
        answerTexts_[row] =
            makeTextBox(this, QStringLiteral("answerText") + number, looks::tahoma(13));
        answerTexts_[row]->setAccessibleName(QStringLiteral("Ответ ") + number);
        setMinimumText(answerTexts_[row], kAnswerMinColumns, kAnswerMinLines);
        retainSizeWhenHidden(answerTexts_[row]);
        radios_[row] = new QRadioButton(this);
        radios_[row]->setObjectName(QStringLiteral("answerRadio") + number);
        checks_[row] = new QCheckBox(this);
        checks_[row]->setObjectName(QStringLiteral("answerCheckBox") + number);
        checks_[row]->hide();
        // Each answer carries its number, the key that chooses it. The review clears the
        // numbers (the answers it lists are not in their shown places); the column keeps its
        // width, so the texts do not move.
        numbers_[row] = makeLabel(this, QStringLiteral("answerNumber") + number, number,
                                  looks::tahoma(13, true));
        numbers_[row]->setFixedWidth(numbers_[row]->fontMetrics().horizontalAdvance(number) +
                                     numbers_[row]->fontMetrics().averageCharWidth());
        numbers_[row]->installEventFilter(this);
        retainSizeWhenHidden(numbers_[row]);
        answers->addWidget(radios_[row], row, 0, Qt::AlignCenter);
        answers->addWidget(checks_[row], row, 0, Qt::AlignCenter);
        answers->addWidget(numbers_[row], row, 1, Qt::AlignCenter);
        answers->addWidget(answerTexts_[row], row, 2);
        answers->setRowStretch(row, 1);
        nameAnswerControls(row);
    }

    gradeCaption_ = makeLabel(this, QStringLiteral("gradeCaption"), QStringLiteral("&ОЦЕНКА"),
                              looks::tahoma(16, true));
    gradeField_ = makeTextBox(this, QStringLiteral("gradeField"), looks::tahoma(21, true));
    gradeCaption_->setBuddy(gradeField_);
    gradeField_->setAccessibleName(QStringLiteral("ОЦЕНКА"));
    gradeField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradeField_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradeField_->document()->setDocumentMargin(1);
    showGrade(QString());

    nextButton_ = makeButton(this, QStringLiteral("nextButton"), QStringLiteral("&Дальше"));
    nextButton_->setEnabled(false);
    startButton_ =
        makeButton(this, QStringLiteral("startButton"), QStringLiteral("&Начать тестировать"));
    correctAnswersButton_ = makeButton(this, QStringLiteral("correctAnswersButton"),
                                       QStringLiteral("&Просмотр правильных ответов"));
    correctAnswersButton_->setEnabled(false);
    exitButton_ = makeButton(this, QStringLiteral("exitButton"), QStringLiteral("&Выход"));

    // The question with the clock above it on the left, the picture's place on the right.
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(remainingTime_);
    clockRow->addWidget(timeUpNotice_);
    clockRow->addStretch();
    auto* questionColumn = new QVBoxLayout;
    questionColumn->addLayout(clockRow);
    questionColumn->addWidget(questionText_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(questionColumn, 1);
    top->addSpacing(questionText_->fontMetrics().averageCharWidth() * 4);
    top->addWidget(pictureArea, 0, Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gradeCaption_);
    bottom->addWidget(gradeField_);
    bottom->addSpacing(gradeCaption_->fontMetrics().averageCharWidth() * 3);
    bottom->addWidget(nextButton_);
    bottom->addWidget(startButton_);
    bottom->addWidget(correctAnswersButton_);
    bottom->addStretch();
    bottom->addWidget(exitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(top, 3);
    layout->addWidget(answersHeading_);
    layout->addLayout(answers, 4);
    layout->addLayout(bottom);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->hide();
    layout->addWidget(statusLine_);
    // The heading sits over the answer texts.
    answersHeading_->setIndent(radios_[0]->sizeHint().width() + numbers_[0]->maximumWidth() +
                               2 * answers->horizontalSpacing());

    // Keyboard order: the question, the answers' boxes, the buttons in the order a student uses
    // them, then the answers' texts (a screen reader hears them with their boxes already).
    std::vector<QWidget*> order{questionText_};
    for (int row = 0; row < 4; ++row) {
        order.push_back(radios_[row]);
        order.push_back(checks_[row]);
    }
    order.insert(order.end(), {nextButton_, startButton_, correctAnswersButton_, exitButton_});
    order.insert(order.end(), answerTexts_.begin(), answerTexts_.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    looks::resizeWithinScreen(this, kStartSize);
}

void TestingWindow::connectHandlers() {
    for (int row = 0; row < 4; ++row) {
        const int number = row + 1;
        connect(radios_[row], &QRadioButton::toggled, this, [this, number](bool selected) {
            runHandler([&] {
                if (selected) {
                    answerChosen(number);
                }
            });
        });
        connect(checks_[row], &QCheckBox::clicked, this,
                [this, number](bool ticked) { runHandler([&] { answerTicked(number, ticked); }); });
        onEvent(answerTexts_[row], &QPlainTextEdit::textChanged, this,
                [this, row] { nameAnswerControls(row); });
        answerTexts_[row]->viewport()->installEventFilter(this);
    }
    onEvent(nextButton_, &QPushButton::clicked, this, [this] { goToNextQuestion(); });
    onEvent(exitButton_, &QPushButton::clicked, this, [this] { leaveTesting(); });
    onEvent(startButton_, &QPushButton::clicked, this, [this] { startTesting(); });
    onEvent(correctAnswersButton_, &QPushButton::clicked, this, [this] { showNextCorrection(); });
}

void TestingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        looks::centreOnScreen(this);
    }
    // Between students the keyboard waits on the start: Enter begins the next session.
    if (startButton_->isEnabled()) {
        startButton_->setFocus(Qt::OtherFocusReason);
    }
}

bool TestingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int row = 0; row < 4; ++row) {
            QWidget* text = answerTexts_[row]->viewport();
            QWidget* target = watched == numbers_[row] ? numbers_[row] : text;
            if (watched == target && mouse->button() == Qt::LeftButton &&
                target->rect().contains(mouse->position().toPoint())) {
                runHandler([&] { tickAnswer(row); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TestingWindow::keyPressEvent(QKeyEvent* event) {
    // Digits and Enter from the numeric keypad carry an extra modifier; without removing it they
    // would fail the comparison with NoModifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && key >= Qt::Key_1 && key <= Qt::Key_4) {
        // The key codes of the digits are consecutive, so key 3 gives row 2.
        runHandler([&] { tickAnswer(key - Qt::Key_1); });
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        runHandler([&] { pressNextStep(); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TestingWindow::pressNextStep() {
    for (QPushButton* step : {nextButton_, correctAnswersButton_}) {
        if (step->isEnabled()) {
            step->click();
            return;
        }
    }
}

QAbstractButton* TestingWindow::answerControl(int row) const {
    // isHidden() tells whether the control itself was hidden, while isVisible() would also be
    // false whenever the window is not shown.
    if (radios_[row]->isHidden()) {
        return checks_[row];
    }
    return radios_[row];
}

// The text box keeps its own handling of the click (a selection stays possible); the keyboard
// focus goes to the answer's radio button or check box, so that Space and the arrow keys go on
// from there.
void TestingWindow::tickAnswer(int row) {
    if (row >= shownRows_) {
        return;
    }
    QAbstractButton* control = answerControl(row);
    if (!control->isEnabled()) {
        return;
    }
    control->click();
    control->setFocus(Qt::MouseFocusReason);
}

// After a question is put on screen the keyboard is on its first answer, not on a button that
// a second key press would hit by mistake.
void TestingWindow::focusFirstAnswer() {
    QAbstractButton* control = answerControl(0);
    if (control->isEnabled()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

// A screen reader announces each answer control by the answer beside it.
void TestingWindow::nameAnswerControls(int row) {
    // simplified() turns line breaks and runs of spaces into single spaces, so an answer of
    // several lines becomes one name.
    const QString text = answerTexts_[row]->toPlainText().simplified();
    QString name = QStringLiteral("Ответ ") + QString::number(row + 1);
    if (!text.isEmpty()) {
        name += QStringLiteral(": ") + text;
    }
    radios_[row]->setAccessibleName(name);
    checks_[row]->setAccessibleName(name);
}

void TestingWindow::showCurrentStep() {
    nextButton_->setEnabled(false);
    setTextColour(Qt::black);
    questionText_->clear();
    for (QPlainTextEdit* answer : answerTexts_) {
        answer->clear();
    }
    correctAnswersButton_->setEnabled(false);
    clearAnswerControls();
    if (testing_.session.phase != SessionPhase::Answering) {
        setAnswerControlsEnabled(false);
    }
    session::prepareCurrentQuestion(testing_.session);
    const SessionQuestion* current = session::currentQuestion(testing_.session);
    showAnswerRows(current ? current->answerCount : 4);
    showAnswerControls();
    if (current) {
        showQuestion();
        focusFirstAnswer();
    } else if (testing_.session.currentNumber > testing_.session.questionsPerStudent) {
        finishStep();
    }
}

void TestingWindow::showAnswerControls() {
    showRadioButtons(!session::isMultiAnswer(testing_.session));
}

void TestingWindow::showRadioButtons(bool radios) {
    for (int row = 0; row < 4; ++row) {
        radios_[row]->setVisible(radios && row < shownRows_);
        checks_[row]->setVisible(!radios && row < shownRows_);
    }
}

void TestingWindow::showAnswerRows(int count) {
    shownRows_ = count;
    for (int row = 0; row < 4; ++row) {
        answerTexts_[row]->setVisible(row < count);
        numbers_[row]->setVisible(row < count);
    }
}

void TestingWindow::setAnswerControlsEnabled(bool enabled) {
    for (int row = 0; row < 4; ++row) {
        radios_[row]->setEnabled(enabled);
        checks_[row]->setEnabled(enabled);
    }
}

void TestingWindow::clearAnswerControls() {
    // An exclusive radio button cannot be unselected while it is exclusive.
    for (QRadioButton* radio : radios_) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (QCheckBox* check : checks_) {
        check->setChecked(false);
    }
}

void TestingWindow::setTextColour(const QColor& colour) {
    auto paint = [&colour](QPlainTextEdit* text) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::Text, colour);
        text->setPalette(palette);
    };
    paint(questionText_);
    std::ranges::for_each(answerTexts_, paint);
}

void TestingWindow::showQuestion() {
    const SessionQuestion& question = *session::currentQuestion(testing_.session);
    questionText_->setPlainText(QStringLiteral("Вопрос %1 из %2")
                                    .arg(testing_.session.currentNumber)
                                    .arg(testing_.session.questionsPerStudent));
    questionText_->appendPlainText(cp1251::decode(question.question));
    showAnswerNumbers(true);
    for (int row = 0; row < 4; ++row) {
        answerTexts_[row]->setPlainText(cp1251::decode(question.answers[row]));
    }
    showPicture(question.pictureName);
}

void TestingWindow::showPicture(const std::string& pictureName) {
    const auto kind = question_picture::kindOf(pictureName);
    if (kind == question_picture::Kind::None) {
        questionPicture_->hide();
        return;
    }
    const QString name = cp1251::decode(pictureName);
    QPixmap picture;
    const QString path = folder_.file(name);
    if (kind == question_picture::Kind::WorkFolder && question_picture::isLoadableFile(path) &&
        picture.load(path)) {
        questionPicture_->setPixmap(picture);
        questionPicture_->show();
        return;
    }
    questionPicture_->clear();
    questionPicture_->hide();
    // The student can go on answering: the message does not wait for its OK.
    auto* box = new QMessageBox(
        QMessageBox::Critical, message_boxes::kErrorCaption,
        QStringLiteral("Рисунок \"%1\" не найден в папке теста или не читается.").arg(name),
        QMessageBox::Ok, this);
    message_boxes::nameButtons(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TestingWindow::setStatusText(const QString& text) {
    statusLine_->setText(text);
    statusLine_->setVisible(!text.isEmpty());
}

// Начать тестировать
void TestingWindow::startTesting() {
    if (const QString refusal = requests_.refuseStart(); !refusal.isEmpty()) {
        message_boxes::showInformation(refusal);
        return;
    }
    showRadioButtons(true);
    remainingTime_->clear();
    requests_.loadTimeSettings();
    const session::StartCheck check = session::checkStart(folder_);
    if (check.refusal == session::StartRefusal::NoSettings) {
        showSettingsWithMessage();
        return;
    }
    if (check.refusal == session::StartRefusal::TooFewQuestions) {
        message_boxes::showInformation(kTooFewQuestions);
        return;
    }
    // The earlier student's grade goes to the teacher's journal, not to this screen: neither
    // while the next one types a name nor after a name is refused.
    if (awaitingVerdict_) {
        awaitingVerdict_ = false;
        showGrade(QString());
    }
    if (!requests_.askStudentName()) {
        return;
    }
    // The keyboard comes back here from the name dialog, whatever the desktop activates next.
    activateWindow();
    session::begin(testing_.session, check.plan, services_.random);
    startCountdown();
    startButton_->setEnabled(false);
    showGrade(QString());
    setAnswerControlsEnabled(true);
    showCurrentStep();
}

void TestingWindow::answerChosen(int /*number*/) {
    nextButton_->setEnabled(true);
}

void TestingWindow::answerTicked(int number, bool ticked) {
    session::setTicked(testing_.session, number, ticked);
    nextButton_->setEnabled(true);
}

int TestingWindow::selectedRadio() const {
    for (int row = 0; row < 4; ++row) {
        if (radios_[row]->isChecked()) {
            return row + 1;
        }
    }
    // This is also the result for a question with check boxes, whose radio buttons were cleared
    // when it was put on screen.
    return 0;
}

// Дальше
void TestingWindow::goToNextQuestion() {
    if (!session::currentQuestion(testing_.session)) {
        return;
    }
    session::answer(testing_.session, selectedRadio());
    questionPicture_->hide();
    showCurrentStep();
    nextButton_->setEnabled(false);
}

// Выход: the session and its countdown go on while the window is hidden.
void TestingWindow::leaveTesting() {
    remainingTime_->clear();
    close();
}

void TestingWindow::finishStep() {
    session::FinishSteps steps;
    steps.stopCountdown = [this] {
        stopCountdown();
        startButton_->setEnabled(true);
        // No question is on screen any more, also when a write below fails: the answers close
        // and the keyboard rests on the result, where one more Enter starts nobody.
        restFocusOnResult();
        setAnswerControlsEnabled(false);
    };
    steps.closeAnswers = [this] {
        setAnswerControlsEnabled(false);
        nextButton_->setEnabled(false);
    };
    // A grade against placeholder keys means nothing: the field waits for the class's.
    const bool gradedElsewhere = requests_.gradedElsewhere;
    steps.showGrade = [this, gradedElsewhere](const std::string& grade) {
        showGrade(gradedElsewhere ? QString() : cp1251::decode(grade));
    };
    steps.record = requests_.recordSession;
    if (gradedElsewhere && steps.record) {
        // The grade against placeholder keys goes with the answers, which the class grades
        // again; the station's progress never shows it, nor does a keep that failed leave it.
        // What is reported while keeping is a session that waits for its grade.
        steps.record = [this, keep = steps.record](const FinishedSession& finished) {
            testing_.session.gradeText.clear();
            awaitingVerdict_ = true;
            try {
                keep(finished);
            } catch (...) {
                awaitingVerdict_ = false;
                throw;
            }
        };
    }
    const session::FinishResult result =
        session::finish(testing_.session, folder_, services_.calendar, steps);
    if (result == session::FinishResult::AlreadyFinished) {
        return;
    }
    // Told only once the answers are kept: a station that cannot keep them says so instead.
    if (gradedElsewhere) {
        session::awaitVerdict(testing_.session);
        awaitingVerdict_ = true;
        showAwaitedGrade();
        return;
    }
    showResult(result == session::FinishResult::Praise);
}

void TestingWindow::showResult(bool praise) {
    if (praise) {
        questionText_->appendPlainText(kPraise);
        return;
    }
    correctAnswersButton_->setEnabled(true);
    correctAnswersButton_->setFocus(Qt::OtherFocusReason);
    startButton_->setEnabled(false);
    showNextCorrection();
}

void TestingWindow::showVerdict(const std::string& grade, const std::vector<int>& keys,
                                const std::vector<bool>& rights) {
    if (!awaitingVerdict_) {
        return;
    }
    session::applyVerdict(testing_.session, grade, keys, rights);
    awaitingVerdict_ = false;
    showGrade(cp1251::decode(grade));
    showResult(testing_.session.phase == SessionPhase::Idle);
}

void TestingWindow::setSendFailed(bool failed) {
    sendFailed_ = failed;
    if (awaitingVerdict_) {
        showAwaitedGrade();
    }
}

void TestingWindow::showRefusal() {
    if (!awaitingVerdict_) {
        return;
    }
    awaitingVerdict_ = false;
    showGradeMessage(kGradeRefused);
}

void TestingWindow::showAwaitedGrade() {
    showGradeMessage(sendFailed_ ? kGradeAwaitsLink : kGradeAwaited);
}

void TestingWindow::showGrade(const QString& grade) {
    gradeField_->setFont(looks::tahoma(21, true));
    gradeField_->setFixedSize(
        gradeField_->fontMetrics().horizontalAdvance(QStringLiteral("55")) + 8,
        heightForLines(gradeField_, 1));
    QTextOption centred = gradeField_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    gradeField_->document()->setDefaultTextOption(centred);
    gradeField_->setPlainText(grade);
}

// The message takes the field's place beside the buttons, wrapped over as many lines as it
// needs in the field's font (at least three, so that the buttons do not jump between texts).
void TestingWindow::showGradeMessage(const QString& message) {
    constexpr int kMessageColumns = 44;
    constexpr int kMessageLines = 3;
    gradeField_->setFont(looks::tahoma(10));
    const QFontMetrics metrics = gradeField_->fontMetrics();
    const int width = metrics.averageCharWidth() * kMessageColumns;
    const int textWidth = width - 2 * gradeField_->frameWidth() -
                          static_cast<int>(2 * gradeField_->document()->documentMargin()) -
                          metrics.averageCharWidth();  // the cursor's room at a line's end
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, message).height();
    const int lines = std::max(kMessageLines, (textHeight + metrics.lineSpacing() - 1) /
                                                  metrics.lineSpacing());
    gradeField_->setFixedSize(width, heightForLines(gradeField_, lines));
    QTextOption wrapped = gradeField_->document()->defaultTextOption();
    wrapped.setAlignment(Qt::AlignLeft);
    wrapped.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    gradeField_->document()->setDefaultTextOption(wrapped);
    gradeField_->setPlainText(message);
}

// Просмотр правильных ответов
void TestingWindow::showNextCorrection() {
    questionText_->clear();
    for (QPlainTextEdit* answer : answerTexts_) {
        answer->clear();
    }
    setTextColour(looks::alertRed());  // red that keeps 4.5 : 1 on white
    answersHeading_->setText(QStringLiteral("Правильные ответы"));
    questionText_->appendPlainText(kReviewHeader);
    showAnswerNumbers(false);
    const session::ReviewPage page = session::nextReviewPage(testing_.session);
    if (page.over) {
        startButton_->setEnabled(true);
        // Before the button goes: a disabled focus would pass on along the tab order to Выход.
        restFocusOnResult();
        correctAnswersButton_->setEnabled(false);
        questionText_->setPlainText(QStringLiteral("Все"));
        questionPicture_->hide();
        answersHeading_->clear();
        return;
    }
    questionText_->appendPlainText(cp1251::decode(page.question));
    QStringList chosen;
    for (const std::string& answer : page.chosenAnswers) {
        chosen.append(cp1251::decode(answer));
    }
    questionText_->appendPlainText(
        kYourAnswer + (chosen.isEmpty() ? kNothingChosen : chosen.join(QStringLiteral("; "))));
    for (std::size_t i = 0; i < page.correctAnswers.size(); ++i) {
        answerTexts_[i]->setPlainText(cp1251::decode(page.correctAnswers[i]));
    }
    showPicture(page.pictureName);
}

void TestingWindow::showAnswerNumbers(bool shown) {
    for (int row = 0; row < 4; ++row) {
        numbers_[row]->setText(shown ? QString::number(row + 1) : QString());
    }
}

// Between students the keyboard waits on the question's box ("Молодец", "Все"), not on Начать
// тестировать: keys the student presses after the last step start nobody; Tab reaches the start.
void TestingWindow::restFocusOnResult() {
    questionText_->setFocus(Qt::OtherFocusReason);
}

void TestingWindow::startCountdown() {
    timeUpNotice_->hide();
    if (!countdown::hasLimit(settings_)) {
        remainingTime_->hide();
        return;
    }
    countdown::arm(settings_);
    requests_.startCountdownTimer();
    remainingTime_->show();
}

void TestingWindow::stopCountdown() {
    requests_.stopCountdownTimer();
    countdown::arm(settings_);
}

void TestingWindow::tickCountdown() {
    if (testing_.session.phase != SessionPhase::Answering) {
        stopCountdown();
        return;
    }
    const countdown::Tick tick = countdown::tick(settings_);
    if (settings_.currentTimeSettings.showClock) {
        remainingTime_->setText(QString::fromLatin1(tick.text));
        if (tick.announced) {
            remainingTime_->announce();
        }
    }
    if (!tick.timeUp) {
        return;
    }
    requests_.stopCountdownTimer();
    timeUpNotice_->show();
    services_.tone.beep(1000, 200);
    timeUpNotice_->setText(QStringLiteral("Время истекло"));
    remainingTime_->hide();
    session::timeOut(testing_.session);
    showCurrentStep();
}

void TestingWindow::withdrawTimeLimit() {
    requests_.stopCountdownTimer();
    remainingTime_->hide();
    timeUpNotice_->clear();
    timeUpNotice_->hide();
}

// No settings or no questions: the teacher is asked for them through the settings guard.
void TestingWindow::showSettingsWithMessage() {
    requests_.showSettingsThroughGuard(kNoQuestionsOrSettings);
}
