#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include "data/db_credentials.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_session.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/date_edit.h"
#include "ui/icon_button.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"
#include "ui/record_dialog.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

// The pieces of the widget kit whose behaviour is more than a setting: the numeric key
// filter, the date that may stay empty, the grid's remembered layout and focus, and the
// progress dialog that waits before it appears.
class TstWidgetKit : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void typingIsFiltered_data();
    void typingIsFiltered();
    void keysBeyondLatin1();
    void lengthLimitIsOnTyping();
    void dateStartsEmpty();
    void dateChosenAndCleared();
    void dateTyped_data();
    void dateTyped();
    void blankDateFromTheKeyboard();
    void enterWaitsForAWholeDate();
    void datePickedFromTheCalendar();
    void gridLayoutRemembered();
    void gridFocusIsNotSelection();
    void progressWaitsForItsDelay();
    void cancelOnlyWhenAllowed();
    void twoLineCaption_data();
    void twoLineCaption();
    void recordDialogClosesOnlyWhenSaved();
};

namespace {

// A record dialog whose command answers from a script.
class ScriptedRecordDialog : public RecordDialog {
  public:
    explicit ScriptedRecordDialog(Session& session)
        : RecordDialog(session, QStringLiteral("Запись"), nullptr) {}
    QList<Result<int>> answers;
    using RecordDialog::setViewOnly;

  protected:
    Result<int> save() override { return answers.takeFirst(); }
};

// A model of rows x columns of text.
std::unique_ptr<QStandardItemModel> table(int rows, int columns) {
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QString::number(r * columns + c)));
    return model;
}

}  // namespace

void TstWidgetKit::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstWidgetKit::typingIsFiltered_data() {
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits and separator") << false << "12,5"
                                          << "12,5";
    QTest::newRow("other characters") << false << "a1-2 .,3e+"
                                      << "12,3";
    QTest::newRow("whole numbers: digits only") << true << "1,2.5-3"
                                                << "1253";
}

void TstWidgetKit::typingIsFiltered() {
    QFETCH(bool, whole);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit edit;
    NumericEditFilter::install(
        &edit, whole ? NumericEditFilter::Kind::Whole : NumericEditFilter::Kind::Decimal);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    expected.chop(1);
    QCOMPARE(edit.text(), expected);
    // Navigation and the clipboard keep working.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit.selectedText(), expected);
}

void TstWidgetKit::keysBeyondLatin1() {
    QLineEdit edit;
    NumericEditFilter::install(&edit);
    auto press = [&](int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent ev(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(&edit, &ev);
    };
    press(Qt::Key_1, "1");
    press(0x44e, QStringLiteral("ю"));  // the Russian layout's key where '.' is on others
    press(Qt::Key_Period, ".", Qt::KeypadModifier);
    press(Qt::Key_5, "5");
    QCOMPARE(edit.text(), QStringLiteral("1,5"));  // the keypad gives the locale's separator
}

void TstWidgetKit::lengthLimitIsOnTyping() {
    std::unique_ptr<QLineEdit> edit(numberBox(10));
    const QString proposed = QStringLiteral("1498,3333333333335");
    edit->setText(proposed);
    QCOMPARE(edit->text(), proposed);  // what the program shows stays whole
    QTest::keyClick(edit.get(), Qt::Key_End);
    QTest::keyClicks(edit.get(), "7");
    QCOMPARE(edit->text(), proposed);  // and typing cannot lengthen it
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QTest::keyClicks(edit.get(), "47");
    QCOMPARE(edit->text(), proposed.chopped(1) + '4');  // mended within its own length
    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit.get(), "123456789012");
    QCOMPARE(edit->text(), QString("1234567890"));  // a text of its own keeps to the limit
    edit->clear();
    edit->insert("12345678901");  // as a paste does
    QCOMPARE(edit->text(), QString());
    edit->insert("123");
    QCOMPARE(edit->text(), QString("123"));
    edit->setText(proposed);  // the program again, after typing
    QCOMPARE(edit->text(), proposed);

    std::unique_ptr<QLineEdit> text(lineBox(6));
    text->setText("АБВГДЕЖ");
    QCOMPARE(text->text(), QString("АБВГДЕЖ"));
}

void TstWidgetKit::dateStartsEmpty() {
    // The group box owns the date, as it does in a window.
    DateEdit& date = *new DateEdit;
    const std::unique_ptr<QGroupBox> box(captioned("Дата решения", &date));
    QCOMPARE(date.date(), std::optional<QDate>());
    QVERIFY(!date.checkBox()->isChecked());
    QVERIFY(date.dateBox()->text().isEmpty());
    // The caption names both parts, whichever takes the focus.
    QCOMPARE(date.dateBox()->accessibleName(), QString("Дата решения"));
    QCOMPARE(date.checkBox()->accessibleName(), QString("Дата решения"));
}

void TstWidgetKit::dateChosenAndCleared() {
    DateEdit date;
    date.setDefaultDate(QDate(2024, 3, 1));
    date.show();
    QSignalSpy changed(&date, &DateEdit::dateChanged);

    // A click on the empty edit brings up the default date and ticks the box.
    QTest::mouseClick(date.dateBox(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(date.date(), std::optional<QDate>(QDate(2024, 3, 1)));
    QVERIFY(date.checkBox()->isChecked());
    QCOMPARE(date.dateBox()->text(), QString("01.03.2024"));

    // Clearing the box empties it; ticking it again gives the default date.
    date.checkBox()->click();
    QCOMPARE(date.date(), std::optional<QDate>());
    QVERIFY(date.dateBox()->text().isEmpty());
    date.checkBox()->click();
    QCOMPARE(date.date(), std::optional<QDate>(QDate(2024, 3, 1)));

    date.setDate(QDate(1961, 4, 12));
    QCOMPARE(date.date(), std::optional<QDate>(QDate(1961, 4, 12)));
    QVERIFY(date.checkBox()->isChecked());
    date.setDate(QDate());  // an invalid date is no date
    QCOMPARE(date.date(), std::optional<QDate>());
    QVERIFY(!date.checkBox()->isChecked());
    QCOMPARE(changed.count(), 5);
}

namespace {

// A date box between two text boxes, in an active window, as in a dialog.
struct DateForm {
    QWidget window;
    QLineEdit* before = new QLineEdit;
    QLineEdit* after = new QLineEdit;

    explicit DateForm(QWidget* date) {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(before);
        l->addWidget(date);
        l->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
    }
    static void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
};

}  // namespace

void TstWidgetKit::dateTyped_data() {
    QTest::addColumn<QDate>("start");  // invalid: an empty box that may stay empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    const QDate dec13(2026, 12, 13), feb1(1970, 2, 1), none;
    QTest::newRow("digits only") << dec13 << "01021970" << feb1;
    QTest::newRow("with the dots") << dec13 << "01.02.1970" << feb1;
    QTest::newRow("a dot after one digit") << dec13 << "1.2.1970" << feb1;
    QTest::newRow("through a month too short for the day")
        << QDate(2026, 2, 13) << "31012024" << QDate(2024, 1, 31);
    QTest::newRow("leap day") << dec13 << "29022024" << QDate(2024, 2, 29);
    QTest::newRow("nothing typed") << dec13 << "" << dec13;
    QTest::newRow("a stray digit") << dec13 << "7" << dec13;
    QTest::newRow("day and month only") << dec13 << "1307" << dec13;
    QTest::newRow("no such day") << dec13 << "30022024" << dec13;
    QTest::newRow("a year of no one's") << dec13 << "01010026" << dec13;
    QTest::newRow("empty: typed") << none << "01021970" << feb1;
    QTest::newRow("empty: passed through") << none << "" << none;
    QTest::newRow("empty: unfinished") << none << "0102" << none;
}

// Typed as dd.mm.yyyy; Tab and Shift+Tab leave the box; what is not a whole date changes
// nothing, and the box shows again the date it holds.
void TstWidgetKit::dateTyped() {
    QFETCH(QDate, start);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    auto* box = new DateBox;
    box->setBlankAllowed(!start.isValid());
    box->setDate(start);
    DateForm form(box);

    DateForm::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    DateForm::type(typed);
    DateForm::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.after);
    QCOMPARE(box->date(), expected);
    QCOMPARE(box->text(), expected.isValid() ? expected.toString("dd.MM.yyyy") : QString());
    // What is typed next goes where the focus went, not into the date.
    DateForm::type("700");
    QCOMPARE(form.after->text(), QString("700"));

    DateForm::key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), box);
    DateForm::key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.before);
    QCOMPARE(box->date(), expected);
}

// The date that may stay empty, from the keyboard alone: one Tab stop, typing ticks the
// box, emptying the text leaves no date.
void TstWidgetKit::blankDateFromTheKeyboard() {
    auto* date = new DateEdit;
    date->setDefaultDate(QDate(2024, 3, 1));
    DateForm form(date);

    DateForm::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), date->dateBox());
    DateForm::type("01021970");
    QCOMPARE(date->date(), std::optional<QDate>(QDate(1970, 2, 1)));
    QVERIFY(date->checkBox()->isChecked());
    DateForm::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.after);

    DateForm::key(Qt::Key_Backtab);  // comes back with the whole date selected
    DateForm::key(Qt::Key_Delete);
    QCOMPARE(date->date(), std::optional<QDate>());
    QVERIFY(!date->checkBox()->isChecked());
    DateForm::key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.before);
    QVERIFY(date->dateBox()->text().isEmpty());
}

// Enter goes to the dialog only when the text is the date the box holds.
void TstWidgetKit::enterWaitsForAWholeDate() {
    QDialog dialog;
    auto* box = new DateBox;
    box->setDate(QDate(2026, 12, 13));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* l = new QVBoxLayout(&dialog);
    l->addWidget(box);
    l->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    QCOMPARE(QApplication::focusWidget(), box);  // the first field of the dialog
    DateForm::type("0102");
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::red));
    DateForm::key(Qt::Key_Return);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(box->date(), QDate(2026, 12, 13));

    DateForm::type("1970");
    QVERIFY(box->palette().color(QPalette::Text) != QColor(Qt::red));
    DateForm::key(Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(box->date(), QDate(1970, 2, 1));
}

void TstWidgetKit::datePickedFromTheCalendar() {
    auto* box = new DateBox;
    box->setDate(QDate(2026, 12, 13));
    DateForm form(box);
    QSignalSpy changed(box, &DateBox::dateChanged);
    box->setFocus();

    DateForm::key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(box->calendar() && box->calendar()->isVisible());
    DateForm::key(Qt::Key_Right);
    DateForm::key(Qt::Key_Return);
    QVERIFY(!box->calendar()->isVisible());
    QCOMPARE(box->date(), QDate(2026, 12, 14));
    QCOMPARE(box->text(), QString("14.12.2026"));
    QCOMPARE(changed.count(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), box);
}

void TstWidgetKit::gridLayoutRemembered() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("korvel.ini");
    // The grid shares the file with the database password, which it must leave as it is.
    const QByteArray database = "[Database]\r\nPassword=@ab,cd;e\\f\r\n";
    writeFile(ini, database);
    auto model = table(2, 3);
    int font = 0;
    QVector<int> widths;
    {
        ToneGrid grid;
        grid.setModel(model.get());
        grid.resize(400, 200);
        grid.show();
        grid.setColumnWidths({100, 100, 100});
        grid.rememberLayout(ini, "Grid");
        font = grid.fontPointSize() + 2;
        grid.setFontPointSize(font);
        grid.horizontalHeader()->resizeSection(0, grid.columnWidth(0) + 80);
        widths = grid.columnWidths();
        QVERIFY(widths[0] > widths[1]);
    }  // saves
    {
        ToneGrid grid;
        grid.setModel(model.get());
        grid.setColumnWidths({100, 100, 100});
        grid.rememberLayout(ini, "Grid");
        QCOMPARE(grid.fontPointSize(), font);
        QCOMPARE(grid.columnWidths(), widths);
    }
    {
        // Another section starts from the defaults; widths saved for another number of
        // columns are not forced onto a model that has changed.
        auto wider = table(2, 4);
        ToneGrid other;
        other.setModel(wider.get());
        other.setColumnWidths({50, 50, 50, 50});
        other.rememberLayout(ini, "Other");
        QCOMPARE(other.columnWidths(), (QVector<int>{50, 50, 50, 50}));
        ToneGrid changed;
        changed.setModel(wider.get());
        changed.setColumnWidths({50, 50, 50, 50});
        changed.rememberLayout(ini, "Grid");
        QCOMPARE(changed.fontPointSize(), font);
        QCOMPARE(changed.columnWidths(), (QVector<int>{50, 50, 50, 50}));
    }
    QVERIFY(readFile(ini).startsWith(database + "\r\n[Grid]\r\n"));
    QCOMPARE(loadDbCredentials(dir.path()).password, QStringLiteral("@ab,cd;e\\f"));
}

void TstWidgetKit::gridFocusIsNotSelection() {
    auto model = table(5, 2);
    ToneGrid grid;
    grid.setModel(model.get());
    grid.setColumnHidden(0, true);
    grid.show();
    QVERIFY(grid.focusRow(3));
    QCOMPARE(grid.focusedRow(), 3);
    QVERIFY(grid.selectedRows().isEmpty());
    QVERIFY(!grid.focusRow(5));
    QCOMPARE(grid.focusedRow(), 3);
    // Shift + arrow picks rows from the focused one on.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(grid.selectedRows(), (QList<int>{3, 4}));
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(model->rowCount(), 5);
}

void TstWidgetKit::progressWaitsForItsDelay() {
    QWidget window;
    window.show();
    {
        DialogProgress quick(&window, "Работа");
        quick.setTotal(10);
        quick.setDone(5);
        QVERIFY(!quick.dialog()->isVisible());  // short work shows only the wait cursor
        QVERIFY(!quick.cancelled());
    }
    DialogProgress slow(&window, "Работа", DialogProgress::Cancel::No, 0);  // no delay
    slow.setTotal(10);
    slow.setDone(5);
    QVERIFY(slow.dialog()->isVisible());
    QCOMPARE(slow.dialog()->labelText(), QString("Работа"));
    QCOMPARE(slow.dialog()->maximum(), 10);
    QVERIFY(slow.dialog()->findChildren<QPushButton*>().isEmpty());
    // Esc and the close button cannot stop work that cannot stop.
    QTest::keyClick(slow.dialog(), Qt::Key_Escape);
    QVERIFY(!slow.dialog()->close());
    QVERIFY(slow.dialog()->isVisible());
    QVERIFY(!slow.cancelled());
}

void TstWidgetKit::cancelOnlyWhenAllowed() {
    QWidget window;
    window.show();
    DialogProgress progress(&window, "Работа", DialogProgress::Cancel::Allowed, 0);
    progress.setTotal(0);  // total unknown
    progress.setDone(1);
    QTRY_VERIFY(progress.dialog()->isVisible());
    const QList<QPushButton*> buttons = progress.dialog()->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QString("Отмена"));
    QVERIFY(!progress.cancelled());
    buttons.first()->click();
    QVERIFY(progress.cancelled());
}

void TstWidgetKit::twoLineCaption_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("caption");
    QTest::newRow("blank after the middle") << "Вывод квитанций в банк"
                                            << "Вывод квитанций\nв банк";
    QTest::newRow("blank before the middle") << "Экспорт таблицы"
                                             << "Экспорт\nтаблицы";
    QTest::newRow("one word") << "Экспорт"
                              << "Экспорт";
}

void TstWidgetKit::twoLineCaption() {
    QFETCH(QString, hint);
    QFETCH(QString, caption);
    QCOMPARE(::twoLineCaption(hint), caption);
}

// "Принять" shows what the command says and closes the dialog only when the record was
// written; viewing only hides it.
void TstWidgetKit::recordDialogClosesOnlyWhenSaved() {
    TestSession s;
    ScriptedRecordDialog dlg(s.session);
    dlg.answers = {Result<int>::failed(Outcome::information("Введены ошибочные данные")),
                   Result<int>::of(42)};
    dlg.show();
    auto* ok = dlg.findChild<QPushButton*>("btnOk");
    QVERIFY(ok && ok->isDefault());
    ok->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(s.prompter.texts(), QStringList{"Введены ошибочные данные"});
    ok->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.savedKod(), 42);

    dlg.setViewOnly(true);
    QVERIFY(!ok->isVisibleTo(&dlg));
}

QTEST_MAIN(TstWidgetKit)
#include "tst_widget_kit.moc"
