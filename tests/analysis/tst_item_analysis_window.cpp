// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Анализ вопросов" on the hand-made sessions of analysis_fixture.h, on the
// offscreen platform: what the table shows, the review mark, the notice of damaged records,
// the keyboard and the names a screen reader reads.

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

#include "analysis/item_analysis_window.h"
#include "analysis_fixture.h"
#include "testing/results_files.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"
#include "work_fixture.h"

namespace {

using Column = ItemAnalysisWindow::Column;

// A sessions file is laid in a temporary folder, a window is built on that folder, and refresh()
// or the refresh button loads the figures into the tree, whose cells, labels and focus are then
// compared with literal texts. Questions are the top-level rows and answers their children. Some
// checks need the window shown or active, others read it while still hidden. rowTexts takes the
// column count from the item's tree, so the item must already be in one.
QStringList rowTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int column = 0; column < item->treeWidget()->columnCount(); ++column) {
        texts << item->text(column);
    }
    return texts;
}

}  // namespace

class ItemAnalysisWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableShowsTheFigures();
    void damagedRecordsAreNoticed();
    void refreshReadsAnew();
    void keyboardAndScreenReader();
};

void ItemAnalysisWindowTest::tableShowsTheFigures() {
    TempWork work;
    work.writeBytes(results_files::kSessionsFile,
                    analysis_fixture::bytesOf(analysis_fixture::eightSessions()));
    ItemAnalysisWindow window(work.folder, QLatin1Char(','));
    window.refresh();
    QCOMPARE(window.windowTitle(), QStringLiteral("Анализ вопросов"));
    QTreeWidget* table = widgetPointer<QTreeWidget>(window, "questionTable");
    QCOMPARE(table->topLevelItemCount(), 5);
    // Question, asked, right, chosen, index, review.
    const QList<QStringList> questions = {
        {QStringLiteral("Question A"), QStringLiteral("6"), QStringLiteral("67 %"),
         QStringLiteral(""), QStringLiteral("0,40"), QStringLiteral("")},
        {QStringLiteral("Question B"), QStringLiteral("6"), QStringLiteral("33 %"),
         QStringLiteral(""), QStringLiteral("0,00"), QStringLiteral("да")},
        {QStringLiteral("Question C"), QStringLiteral("7"), QStringLiteral("71 %"),
         QStringLiteral(""), QStringLiteral("-1,00"), QStringLiteral("да")},
        {QStringLiteral("Question D"), QStringLiteral("4"), QStringLiteral("50 %"),
         QStringLiteral(""), QStringLiteral("0,67"), QStringLiteral("")},
        {QStringLiteral("Question E"), QStringLiteral("1"), QStringLiteral("100 %"),
         QStringLiteral(""), QStringLiteral("—"), QStringLiteral("")},
    };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(rowTexts(table->topLevelItem(i)), questions[i]);
        QCOMPARE(table->topLevelItem(i)->childCount(), 4);
    }
    const QList<QStringList> answersOfC = {
        {QStringLiteral("C1 (верный)"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("71 %"), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("C2"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("0 %"),
         QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("C3"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("29 %"),
         QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("C4"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("0 %"),
         QStringLiteral(""), QStringLiteral("")},
    };
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(rowTexts(table->topLevelItem(2)->child(k)), answersOfC[k]);
    }
    QCOMPARE(table->topLevelItem(3)->child(1)->text(Column::TextColumn),
             QStringLiteral("D2 (верный)"));
    QCOMPARE(table->topLevelItem(3)->child(3)->text(Column::ChosenColumn), QStringLiteral("75 %"));
    QCOMPARE(widget<QLabel>(window, "summary").text(),
             QStringLiteral("Проанализировано тестирований: 8; в сильной и в слабой группах: по "
                            "2. Индекс различения ниже 0,2 — повод проверить вопрос."));
    QVERIFY(widget<QLabel>(window, "notice").isHidden());

    ItemAnalysisWindow withPoint(work.folder, QLatin1Char('.'));
    withPoint.refresh();
    QCOMPARE(
        widget<QTreeWidget>(withPoint, "questionTable").topLevelItem(2)->text(Column::IndexColumn),
        QStringLiteral("-1.00"));
}

void ItemAnalysisWindowTest::damagedRecordsAreNoticed() {
    TempWork work;
    const QByteArray sessions = analysis_fixture::bytesOf(analysis_fixture::eightSessions());
    work.writeBytes(results_files::kSessionsFile, sessions + QByteArray(40, 'z'));
    ItemAnalysisWindow window(work.folder, QLatin1Char(','));
    window.show();
    window.refresh();
    QVERIFY(widget<QLabel>(window, "notice").isVisible());
    QCOMPARE(widget<QLabel>(window, "notice").text(),
             QStringLiteral("В файле sessions.dat повреждено записей: 1. "
                            "Они не учтены; сам файл не изменён."));
    QCOMPARE(widget<QTreeWidget>(window, "questionTable").topLevelItemCount(), 5);
    QCOMPARE(work.bytes(results_files::kSessionsFile), sessions + QByteArray(40, 'z'));
}

// Обновить shows the sessions recorded since; without any the table is empty and says so. A
// true/false question lists its two answers only.
void ItemAnalysisWindowTest::refreshReadsAnew() {
    TempWork work;
    ItemAnalysisWindow window(work.folder, QLatin1Char(','));
    window.refresh();
    QCOMPARE(widget<QTreeWidget>(window, "questionTable").topLevelItemCount(), 0);
    QCOMPARE(widget<QLabel>(window, "summary").text(),
             QStringLiteral("Записей о тестированиях пока нет."));
    SessionRecord trueOrFalse = analysis_fixture::session("S1", {{'A', "1"}});
    trueOrFalse.questions[0].answers = {"True", "False", "", ""};
    work.writeBytes(results_files::kSessionsFile, trueOrFalse.encode());
    widget<PanelButton>(window, "refreshButton").click();
    QTreeWidget* table = widgetPointer<QTreeWidget>(window, "questionTable");
    QCOMPARE(table->topLevelItemCount(), 1);
    QCOMPARE(table->topLevelItem(0)->text(Column::AskedColumn), QStringLiteral("1"));
    QCOMPARE(table->topLevelItem(0)->childCount(), 2);
    QCOMPARE(table->topLevelItem(0)->child(1)->text(Column::ChosenColumn), QStringLiteral("0 %"));
}

void ItemAnalysisWindowTest::keyboardAndScreenReader() {
    TempWork work;
    work.writeBytes(results_files::kSessionsFile,
                    analysis_fixture::bytesOf(analysis_fixture::eightSessions()));
    ItemAnalysisWindow window(work.folder, QLatin1Char(','));
    window.refresh();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
    QTreeWidget* table = widgetPointer<QTreeWidget>(window, "questionTable");
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->accessibleName(), QStringLiteral("Анализ вопросов"));
    QCOMPARE(widget<QLabel>(window, "tableCaption").buddy(), table);
    QCOMPARE(widget<PanelButton>(window, "refreshButton").accessibleName(),
             QStringLiteral("Обновить"));
    QCOMPARE(widget<QPushButton>(window, "exitButton").accessibleName(), QStringLiteral("Выход"));
    QCOMPARE(table->topLevelItem(2)->data(Column::TextColumn, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Вопрос: Question C. Задан: 7, верно: 71 %, индекс различения: "
                            "-1,00, проверить"));
    QCOMPARE(table->topLevelItem(0)
                 ->child(0)
                 ->data(Column::TextColumn, Qt::AccessibleTextRole)
                 .toString(),
             QStringLiteral("Верный ответ: A1, выбрали 67 %"));

    // The arrow keys walk from a question into its answers.
    QCOMPARE(table->currentItem(), table->topLevelItem(0));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentItem(), table->topLevelItem(0)->child(0));

    // Tab reaches the buttons; Alt+В brings the focus back to the table.
    widget<PanelButton>(window, "refreshButton").setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widgetPointer<QPushButton>(window, "exitButton"));
    QTest::keyClick(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table);
    widget<QPushButton>(window, "exitButton").setFocus();
    QTest::sendKeyEvent(QTest::Click, &window, static_cast<Qt::Key>(0x0412), QString(QChar(0x0432)),
                        Qt::AltModifier);  // Alt+В
    QCOMPARE(QApplication::focusWidget(), table);

    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    window.show();
    widget<QPushButton>(window, "exitButton").click();
    QVERIFY(!window.isVisible());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(ItemAnalysisWindowTest)
#include "tst_item_analysis_window.moc"
