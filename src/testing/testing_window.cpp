// The testing window: students sit the active test here one after another, see their grade
// and the corrections of their wrong answers.
#include "testing/testing_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "settings/settings_state.h"
#include "system/services.h"
#include "system/tone.h"
#include "testing/countdown.h"
#include "testing/question_picture.h"
#include "testing/session.h"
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

constexpr int kAnswerRowTop = 318;
constexpr int kAnswerRowStep = 75;

QPlainTextEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& geometry,
                            const QFont& font) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setGeometry(geometry);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(looks::tahoma(13));
    return button;
}

}  // namespace

TestingWindow::TestingWindow(const WorkFolder& folder, TestingState& testing,
                             SettingsState& settings, Services& services)
    : folder_(folder), testing_(testing), settings_(settings), services_(services) {
    setObjectName(QStringLiteral("testingWindow"));
    setWindowTitle(QStringLiteral("Тест"));
    buildLayout();
    connectHandlers();
}

TestingWindow::~TestingWindow() = default;

void TestingWindow::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void TestingWindow::buildLayout() {
    looks::applyWindowLooks(this);
    resize(1016, 706);
    setMaximumSize(1024, 740);

    remainingTime = new RemainingTimeLabel(this);
    remainingTime->setObjectName(QStringLiteral("remainingTime"));
    remainingTime->setFont(looks::tahoma(16, true));
    remainingTime->setGeometry(8, 4, 200, 22);
    timeUpNotice =
        makeLabel(this, QStringLiteral("timeUpNotice"), QString(), looks::tahoma(13, true));
    timeUpNotice->setGeometry(8, 4, 200, 22);
    timeUpNotice->setStyleSheet(QStringLiteral("color: red;"));
    timeUpNotice->hide();

    questionText = makeTextBox(this, QStringLiteral("questionText"), QRect(8, 30, 585, 219),
                               looks::tahoma(13));
    questionText->setAccessibleName(QStringLiteral("Вопрос"));

    questionPicture = new QLabel(this);
    questionPicture->setObjectName(QStringLiteral("questionPicture"));
    questionPicture->setGeometry(680, 8, 321, 273);
    questionPicture->setScaledContents(true);
    questionPicture->setAccessibleName(QStringLiteral("Рисунок к вопросу"));
    questionPicture->hide();

    answersHeading =
        makeLabel(this, QStringLiteral("answersHeading"), QString(), looks::tahoma(16, true));
    answersHeading->setGeometry(70, 288, 400, 24);

    for (int row = 0; row < 4; ++row) {
        const int top = kAnswerRowTop + row * kAnswerRowStep;
        const QString number = QString::number(row + 1);
        answerTexts_[row] = makeTextBox(this, QStringLiteral("answerText") + number,
                                        QRect(70, top, 872, 65), looks::tahoma(13));
        answerTexts_[row]->setAccessibleName(QStringLiteral("Ответ ") + number);
        radios_[row] = new QRadioButton(this);
        radios_[row]->setObjectName(QStringLiteral("answerRadio") + number);
        radios_[row]->setGeometry(40, top + 24, 17, 17);
        checks_[row] = new QCheckBox(this);
        checks_[row]->setObjectName(QStringLiteral("answerCheckBox") + number);
        checks_[row]->setGeometry(40, top + 24, 17, 17);
        checks_[row]->hide();
        nameAnswerControls(row);
    }
    answerText1 = answerTexts_[0];
    answerText2 = answerTexts_[1];
    answerText3 = answerTexts_[2];
    answerText4 = answerTexts_[3];
    answerRadio1 = radios_[0];
    answerRadio2 = radios_[1];
    answerRadio3 = radios_[2];
    answerRadio4 = radios_[3];
    answerCheckBox1 = checks_[0];
    answerCheckBox2 = checks_[1];
    answerCheckBox3 = checks_[2];
    answerCheckBox4 = checks_[3];

    gradeCaption = makeLabel(this, QStringLiteral("gradeCaption"), QStringLiteral("ОЦЕНКА"),
                             looks::tahoma(16, true));
    gradeCaption->setGeometry(16, 652, 90, 24);
    gradeField = makeTextBox(this, QStringLiteral("gradeField"), QRect(108, 646, 41, 33),
                             looks::tahoma(21, true));
    gradeField->setAccessibleName(QStringLiteral("ОЦЕНКА"));
    gradeField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradeField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gradeField->document()->setDocumentMargin(1);
    QTextOption centred = gradeField->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    gradeField->document()->setDefaultTextOption(centred);

    nextButton = makeButton(this, QStringLiteral("nextButton"), QStringLiteral("Дальше"),
                            QRect(190, 648, 120, 30));
    nextButton->setEnabled(false);
    startButton = makeButton(this, QStringLiteral("startButton"),
                             QStringLiteral("Начать тестировать"), QRect(330, 648, 180, 30));
    correctAnswersButton =
        makeButton(this, QStringLiteral("correctAnswersButton"),
                   QStringLiteral("Просмотр правильных ответов"), QRect(530, 648, 250, 30));
    correctAnswersButton->setEnabled(false);
    exitButton = makeButton(this, QStringLiteral("exitButton"), QStringLiteral("Выход"),
                            QRect(880, 648, 120, 30));

    // Keyboard order: the answers, then the buttons in the order a student uses them.
    QWidget* order[] = {questionText,    answerRadio1,    answerCheckBox1, answerText1,
                        answerRadio2,    answerCheckBox2, answerText2,     answerRadio3,
                        answerCheckBox3, answerText3,     answerRadio4,    answerCheckBox4,
                        answerText4,     nextButton,      startButton,     correctAnswersButton,
                        exitButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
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
    onEvent(nextButton, &QPushButton::clicked, this, [this] { goToNextQuestion(); });
    onEvent(exitButton, &QPushButton::clicked, this, [this] { leaveTesting(); });
    onEvent(startButton, &QPushButton::clicked, this, [this] { startTesting(); });
    onEvent(correctAnswersButton, &QPushButton::clicked, this, [this] { showNextCorrection(); });
}

void TestingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        looks::centreOnScreen(this);
    }
}

bool TestingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int row = 0; row < 4; ++row) {
            QWidget* text = answerTexts_[row]->viewport();
            if (watched == text && mouse->button() == Qt::LeftButton &&
                text->rect().contains(mouse->position().toPoint())) {
                runHandler([&] { tickAnswer(row); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QAbstractButton* TestingWindow::answerControl(int row) const {
    if (radios_[row]->isHidden()) {
        return checks_[row];
    }
    return radios_[row];
}

// The text box keeps its own handling of the click (a selection stays possible); the keyboard
// focus goes to the answer's radio button or check box, so that Space and the arrow keys go on
// from there.
void TestingWindow::tickAnswer(int row) {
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
    const QString text = answerTexts_[row]->toPlainText().simplified();
    QString name = QStringLiteral("Ответ ") + QString::number(row + 1);
    if (!text.isEmpty()) {
        name += QStringLiteral(": ") + text;
    }
    radios_[row]->setAccessibleName(name);
    checks_[row]->setAccessibleName(name);
}

void TestingWindow::showCurrentStep() {
    nextButton->setEnabled(false);
    setTextColour(Qt::black);
    questionText->clear();
    for (QPlainTextEdit* answer : answerTexts_) {
        answer->clear();
    }
    correctAnswersButton->setEnabled(false);
    clearAnswerControls();
    if (testing_.session.phase != SessionPhase::Answering) {
        setAnswerControlsEnabled(false);
    }
    session::prepareCurrentQuestion(testing_.session);
    showAnswerControls();
    if (session::currentQuestion(testing_.session)) {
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
        radios_[row]->setVisible(radios);
        checks_[row]->setVisible(!radios);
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
    for (QPlainTextEdit* text :
         {questionText, answerText1, answerText2, answerText3, answerText4}) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::Text, colour);
        text->setPalette(palette);
    }
}

void TestingWindow::showQuestion() {
    const SessionQuestion& question = *session::currentQuestion(testing_.session);
    questionText->setPlainText(QStringLiteral("Вопрос ") +
                               QString::number(testing_.session.currentNumber));
    questionText->appendPlainText(cp1251::decode(question.question));
    for (int row = 0; row < 4; ++row) {
        answerTexts_[row]->setPlainText(cp1251::decode(question.answers[row]));
    }
    showPicture(question.pictureName);
}

void TestingWindow::showPicture(const std::string& pictureName) {
    const auto kind = question_picture::kindOf(pictureName);
    if (kind == question_picture::Kind::None) {
        questionPicture->hide();
        return;
    }
    const QString name = cp1251::decode(pictureName);
    QPixmap picture;
    if (kind == question_picture::Kind::WorkFolder && picture.load(folder_.file(name))) {
        questionPicture->setPixmap(picture);
        questionPicture->show();
        return;
    }
    questionPicture->clear();
    questionPicture->hide();
    // The student can go on answering: the message does not wait for its OK.
    auto* box = new QMessageBox(
        QMessageBox::Critical, message_boxes::kErrorCaption,
        QStringLiteral("Рисунок \"%1\" не найден в папке теста или не читается.").arg(name),
        QMessageBox::Ok, this);
    message_boxes::nameButtons(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Начать тестировать
void TestingWindow::startTesting() {
    showRadioButtons(true);
    remainingTime->clear();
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
    if (!requests_.askStudentName()) {
        return;
    }
    session::begin(testing_.session, check.plan, services_.random);
    startCountdown();
    startButton->setEnabled(false);
    gradeField->clear();
    setAnswerControlsEnabled(true);
    showCurrentStep();
}

void TestingWindow::answerChosen(int /*number*/) {
    nextButton->setEnabled(true);
}

void TestingWindow::answerTicked(int number, bool ticked) {
    session::setTicked(testing_.session, number, ticked);
    nextButton->setEnabled(true);
}

int TestingWindow::selectedRadio() const {
    for (int row = 0; row < 4; ++row) {
        if (radios_[row]->isChecked()) {
            return row + 1;
        }
    }
    return 0;
}

// Дальше
void TestingWindow::goToNextQuestion() {
    if (!session::currentQuestion(testing_.session)) {
        return;
    }
    session::answer(testing_.session, selectedRadio());
    questionPicture->hide();
    showCurrentStep();
    nextButton->setEnabled(false);
}

// Выход: the session and its countdown go on while the window is hidden.
void TestingWindow::leaveTesting() {
    remainingTime->clear();
    close();
}

void TestingWindow::finishStep() {
    session::FinishSteps steps;
    steps.stopCountdown = [this] {
        stopCountdown();
        startButton->setEnabled(true);
        // No question is on screen any more, also when a write below fails: the answers close
        // and the keyboard waits on the next student's start.
        startButton->setFocus(Qt::OtherFocusReason);
        setAnswerControlsEnabled(false);
    };
    steps.closeAnswers = [this] {
        setAnswerControlsEnabled(false);
        nextButton->setEnabled(false);
    };
    steps.showGrade = [this](const std::string& grade) {
        gradeField->setPlainText(cp1251::decode(grade));
    };
    switch (session::finish(testing_.session, folder_, services_.calendar, steps)) {
        case session::FinishResult::AlreadyFinished:
            return;
        case session::FinishResult::Praise:
            questionText->appendPlainText(kPraise);
            return;
        case session::FinishResult::Review:
            correctAnswersButton->setEnabled(true);
            correctAnswersButton->setFocus(Qt::OtherFocusReason);
            startButton->setEnabled(false);
            showNextCorrection();
            return;
    }
}

// Просмотр правильных ответов
void TestingWindow::showNextCorrection() {
    questionText->clear();
    for (QPlainTextEdit* answer : answerTexts_) {
        answer->clear();
    }
    setTextColour(Qt::red);
    answersHeading->setText(QStringLiteral("Правильные ответы"));
    questionText->appendPlainText(kReviewHeader);
    const session::ReviewPage page = session::nextReviewPage(testing_.session);
    if (page.over) {
        startButton->setEnabled(true);
        startButton->setFocus(Qt::OtherFocusReason);
        correctAnswersButton->setEnabled(false);
        questionText->setPlainText(QStringLiteral("Все"));
        questionPicture->hide();
        answersHeading->clear();
        return;
    }
    questionText->appendPlainText(cp1251::decode(page.question));
    for (std::size_t i = 0; i < page.correctAnswers.size(); ++i) {
        answerTexts_[i]->setPlainText(cp1251::decode(page.correctAnswers[i]));
    }
    showPicture(page.pictureName);
}

void TestingWindow::startCountdown() {
    timeUpNotice->hide();
    if (!countdown::hasLimit(settings_)) {
        remainingTime->hide();
        return;
    }
    countdown::arm(settings_);
    requests_.startCountdownTimer();
    remainingTime->show();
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
        remainingTime->setText(QString::fromLatin1(tick.text));
        if (tick.announced) {
            remainingTime->announce();
        }
    }
    if (!tick.timeUp) {
        return;
    }
    requests_.stopCountdownTimer();
    timeUpNotice->show();
    services_.tone.beep(1000, 200);
    timeUpNotice->setText(QStringLiteral("Время истекло"));
    remainingTime->hide();
    session::timeOut(testing_.session);
    showCurrentStep();
}

void TestingWindow::withdrawTimeLimit() {
    requests_.stopCountdownTimer();
    remainingTime->hide();
    timeUpNotice->clear();
    timeUpNotice->hide();
}

// No settings or no questions: the teacher is asked for them through the settings guard.
void TestingWindow::showSettingsWithMessage() {
    requests_.showSettingsThroughGuard(kNoQuestionsOrSettings);
}
