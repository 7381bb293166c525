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
#include <QTimer>

#include "core/cp1251.h"
#include "settings/settings_dialog.h"
#include "state/forms.h"
#include "state/program_state.h"
#include "system/services.h"
#include "system/tone.h"
#include "testing/countdown.h"
#include "testing/question_picture.h"
#include "testing/session.h"
#include "testing/student_name_dialog.h"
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

QPlainTextEdit* makeMemo(QWidget* parent, const QString& name, const QRect& geometry,
                         const QFont& font) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setGeometry(geometry);
    memo->setFont(font);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    memo->setPalette(palette);
    return memo;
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

TestingWindow::TestingWindow(ProgramState& state, Services& services, Forms& forms)
    : state_(state), services_(services), forms_(forms) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Тест"));
    buildLayout();
    connectHandlers();
    forms_.clearTimeoutNotice = [this] { withdrawTimeLimit(); };
}

TestingWindow::~TestingWindow() {
    forms_.clearTimeoutNotice = [] {};
}

void TestingWindow::buildLayout() {
    looks::applyWindowLooks(this);
    resize(1016, 706);
    setMaximumSize(1024, 740);

    Label9 = new RemainingTimeLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFont(looks::tahoma(16, true));
    Label9->setGeometry(8, 4, 200, 22);
    Label10 = makeLabel(this, QStringLiteral("Label10"), QString(), looks::tahoma(13, true));
    Label10->setGeometry(8, 4, 200, 22);
    Label10->setStyleSheet(QStringLiteral("color: red;"));
    Label10->hide();

    Memo1 = makeMemo(this, QStringLiteral("Memo1"), QRect(8, 30, 585, 219), looks::tahoma(13));
    Memo1->setAccessibleName(QStringLiteral("Вопрос"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(680, 8, 321, 273);
    Image1->setScaledContents(true);
    Image1->setAccessibleName(QStringLiteral("Рисунок к вопросу"));
    Image1->hide();

    Label2 = makeLabel(this, QStringLiteral("Label2"), QString(), looks::tahoma(16, true));
    Label2->setGeometry(70, 288, 400, 24);

    for (int row = 0; row < 4; ++row) {
        const int top = kAnswerRowTop + row * kAnswerRowStep;
        const QString number = QString::number(row + 1);
        answerMemos_[row] = makeMemo(this, QStringLiteral("Memo") + QString::number(row + 2),
                                     QRect(70, top, 872, 65), looks::tahoma(13));
        answerMemos_[row]->setAccessibleName(QStringLiteral("Ответ ") + number);
        radios_[row] = new QRadioButton(this);
        radios_[row]->setObjectName(QStringLiteral("RadioButton") + number);
        radios_[row]->setGeometry(40, top + 24, 17, 17);
        checks_[row] = new QCheckBox(this);
        checks_[row]->setObjectName(QStringLiteral("CheckBox") + number);
        checks_[row]->setGeometry(40, top + 24, 17, 17);
        checks_[row]->hide();
        nameAnswerControls(row);
    }
    Memo2 = answerMemos_[0];
    Memo3 = answerMemos_[1];
    Memo4 = answerMemos_[2];
    Memo5 = answerMemos_[3];
    RadioButton1 = radios_[0];
    RadioButton2 = radios_[1];
    RadioButton3 = radios_[2];
    RadioButton4 = radios_[3];
    CheckBox1 = checks_[0];
    CheckBox2 = checks_[1];
    CheckBox3 = checks_[2];
    CheckBox4 = checks_[3];

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("ОЦЕНКА"),
                       looks::tahoma(16, true));
    Label1->setGeometry(16, 652, 90, 24);
    Memo6 =
        makeMemo(this, QStringLiteral("Memo6"), QRect(108, 646, 41, 33), looks::tahoma(21, true));
    Memo6->setAccessibleName(QStringLiteral("ОЦЕНКА"));
    Memo6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo6->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo6->document()->setDocumentMargin(1);
    QTextOption centred = Memo6->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo6->document()->setDefaultTextOption(centred);

    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Дальше"),
                         QRect(190, 648, 120, 30));
    Button1->setEnabled(false);
    Button4 = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Начать тестировать"),
                         QRect(330, 648, 180, 30));
    Button5 = makeButton(this, QStringLiteral("Button5"),
                         QStringLiteral("Просмотр правильных ответов"), QRect(530, 648, 250, 30));
    Button5->setEnabled(false);
    Button3 = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Выход"),
                         QRect(880, 648, 120, 30));

    // Keyboard order: the answers, then the buttons in the order a student uses them.
    QWidget* order[] = {Memo1, RadioButton1, CheckBox1, Memo2,   RadioButton2, CheckBox2,
                        Memo3, RadioButton3, CheckBox3, Memo4,   RadioButton4, CheckBox4,
                        Memo5, Button1,      Button4,   Button5, Button3};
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
                    RadioButtonClick(number);
                }
            });
        });
        connect(checks_[row], &QCheckBox::clicked, this, [this, number](bool ticked) {
            runHandler([&] { CheckBoxClick(number, ticked); });
        });
        onEvent(answerMemos_[row], &QPlainTextEdit::textChanged, this,
                [this, row] { nameAnswerControls(row); });
        answerMemos_[row]->viewport()->installEventFilter(this);
    }
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    onEvent(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    onEvent(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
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
            QWidget* text = answerMemos_[row]->viewport();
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

// The memo keeps its own handling of the click (a selection stays possible); the keyboard focus
// goes to the answer's box, so that Space and the arrow keys go on from there.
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
    const QString text = answerMemos_[row]->toPlainText().simplified();
    QString name = QStringLiteral("Ответ ") + QString::number(row + 1);
    if (!text.isEmpty()) {
        name += QStringLiteral(": ") + text;
    }
    radios_[row]->setAccessibleName(name);
    checks_[row]->setAccessibleName(name);
}

void TestingWindow::attachCountdownTimer(SettingsDialog& settings) {
    timer_ = settings.Timer1;
    settings.setTimer1Handler([this] { Timer1Timer(); });
}

void TestingWindow::FormCreate() {
    Button1->setEnabled(false);
    setMemoColour(Qt::black);
    Memo1->clear();
    for (QPlainTextEdit* memo : answerMemos_) {
        memo->clear();
    }
    Button5->setEnabled(false);
    clearAnswerControls();
    if (state_.session.phase != SessionPhase::Answering) {
        setAnswerControlsEnabled(false);
    }
    session::prepareCurrentQuestion(state_.session);
    ShowAnswerControls();
    if (session::currentQuestion(state_.session)) {
        showQuestion();
        focusFirstAnswer();
    } else if (state_.session.currentNumber > state_.session.questionsPerStudent) {
        finishStep();
    }
}

void TestingWindow::ShowAnswerControls() {
    showRadioButtons(!session::isMultiAnswer(state_.session));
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

void TestingWindow::setMemoColour(const QColor& colour) {
    for (QPlainTextEdit* memo : {Memo1, Memo2, Memo3, Memo4, Memo5}) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Text, colour);
        memo->setPalette(palette);
    }
}

void TestingWindow::showQuestion() {
    const SessionQuestion& question = *session::currentQuestion(state_.session);
    Memo1->setPlainText(QStringLiteral("Вопрос ") + QString::number(state_.session.currentNumber));
    Memo1->appendPlainText(cp1251::decode(question.question));
    for (int row = 0; row < 4; ++row) {
        answerMemos_[row]->setPlainText(cp1251::decode(question.answers[row]));
    }
    showPicture(question.pictureName);
}

void TestingWindow::showPicture(const std::string& pictureName) {
    const auto kind = question_picture::kindOf(pictureName);
    if (kind == question_picture::Kind::None) {
        Image1->hide();
        return;
    }
    const QString name = cp1251::decode(pictureName);
    QPixmap picture;
    if (kind == question_picture::Kind::WorkFolder && picture.load(state_.folder.file(name))) {
        Image1->setPixmap(picture);
        Image1->show();
        return;
    }
    Image1->clear();
    Image1->hide();
    // The student can go on answering: the message does not wait for its OK.
    auto* box = new QMessageBox(
        QMessageBox::Critical, QStringLiteral("Error"),
        QStringLiteral("Рисунок \"%1\" не найден в папке теста или не читается.").arg(name),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Начать тестировать
void TestingWindow::Button4Click() {
    showRadioButtons(true);
    Label9->clear();
    loadTimeSettings();
    const session::StartCheck check = session::checkStart(state_.folder);
    if (check.refusal == session::StartRefusal::NoSettings) {
        showSettingsWithMessage();
        return;
    }
    if (check.refusal == session::StartRefusal::TooFewQuestions) {
        message_boxes::showInformation(kTooFewQuestions);
        return;
    }
    if (forms_.studentName->exec() != QDialog::Accepted) {
        return;
    }
    session::begin(state_.session, check.plan, services_.random);
    startCountdown();
    Button4->setEnabled(false);
    Memo6->clear();
    setAnswerControlsEnabled(true);
    FormCreate();
}

void TestingWindow::RadioButtonClick(int /*number*/) {
    Button1->setEnabled(true);
}

void TestingWindow::CheckBoxClick(int number, bool ticked) {
    session::setTicked(state_.session, number, ticked);
    Button1->setEnabled(true);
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
void TestingWindow::Button1Click() {
    if (!session::currentQuestion(state_.session)) {
        return;
    }
    session::answer(state_.session, selectedRadio());
    Image1->hide();
    FormCreate();
    Button1->setEnabled(false);
}

// Выход: the session and its countdown go on while the window is hidden.
void TestingWindow::Button3Click() {
    Label9->clear();
    close();
}

void TestingWindow::finishStep() {
    session::FinishSteps steps;
    steps.stopCountdown = [this] {
        stopCountdown();
        Button4->setEnabled(true);
        // No question is on screen any more, also when a write below fails: the answers close
        // and the keyboard waits on the next student's start.
        Button4->setFocus(Qt::OtherFocusReason);
        setAnswerControlsEnabled(false);
    };
    steps.closeAnswers = [this] {
        setAnswerControlsEnabled(false);
        Button1->setEnabled(false);
    };
    steps.showGrade = [this](const std::string& grade) {
        Memo6->setPlainText(cp1251::decode(grade));
    };
    switch (session::finish(state_.session, state_.folder, services_.calendar, steps)) {
        case session::FinishResult::AlreadyFinished:
            return;
        case session::FinishResult::Praise:
            Memo1->appendPlainText(kPraise);
            return;
        case session::FinishResult::Review:
            Button5->setEnabled(true);
            Button5->setFocus(Qt::OtherFocusReason);
            Button4->setEnabled(false);
            Button5Click();
            return;
    }
}

// Просмотр правильных ответов
void TestingWindow::Button5Click() {
    Memo1->clear();
    for (QPlainTextEdit* memo : answerMemos_) {
        memo->clear();
    }
    setMemoColour(Qt::red);
    Label2->setText(QStringLiteral("Правильные ответы"));
    Memo1->appendPlainText(kReviewHeader);
    const session::ReviewPage page = session::nextReviewPage(state_.session);
    if (page.over) {
        Button4->setEnabled(true);
        Button4->setFocus(Qt::OtherFocusReason);
        Button5->setEnabled(false);
        Memo1->setPlainText(QStringLiteral("Все"));
        Image1->hide();
        Label2->clear();
        return;
    }
    Memo1->appendPlainText(cp1251::decode(page.question));
    for (std::size_t i = 0; i < page.correctAnswers.size(); ++i) {
        answerMemos_[i]->setPlainText(cp1251::decode(page.correctAnswers[i]));
    }
    showPicture(page.pictureName);
}

void TestingWindow::startCountdown() {
    Label10->hide();
    if (!countdown::hasLimit(state_)) {
        Label9->hide();
        return;
    }
    countdown::arm(state_);
    if (timer_) {
        timer_->start();
    }
    Label9->show();
}

void TestingWindow::stopCountdown() {
    if (timer_) {
        timer_->stop();
    }
    countdown::arm(state_);
}

void TestingWindow::Timer1Timer() {
    if (state_.session.phase != SessionPhase::Answering) {
        stopCountdown();
        return;
    }
    const countdown::Tick tick = countdown::tick(state_);
    if (state_.currentTimeSettings.showClock) {
        Label9->setText(QString::fromLatin1(tick.text));
        if (tick.announced) {
            Label9->announce();
        }
    }
    if (!tick.timeUp) {
        return;
    }
    if (timer_) {
        timer_->stop();
    }
    Label10->show();
    services_.tone.beep(1000, 200);
    Label10->setText(QStringLiteral("Время истекло"));
    Label9->hide();
    session::timeOut(state_.session);
    FormCreate();
}

void TestingWindow::withdrawTimeLimit() {
    if (timer_) {
        timer_->stop();
    }
    Label9->hide();
    Label10->clear();
    Label10->hide();
}

// The time settings load of the settings dialog also ticks its time boxes.
void TestingWindow::loadTimeSettings() {
    forms_.settings->loadTimeSettings();
}

// No settings or no questions: the teacher is asked for them through the settings guard.
void TestingWindow::showSettingsWithMessage() {
    forms_.settings->showThroughGuard(kNoQuestionsOrSettings);
}
