/*
 * Drives the register tab offscreen against a fresh session per test, holding three garages, two
 * owners and a mix of charges, payments and meter readings. init fills that data, sets ZG and ZK,
 * opens a shown tab and waits for its first read, while cleanup destroys the tab before the
 * session it was built on. Each slot acts through widgets found by object name, as a user would,
 * then checks the count label, focused and selected garages, grid geometry and the messages the
 * scripted prompter recorded. settle follows every action that starts a read, so assertions see
 * that read's rows.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include "app/style.h"
#include "data/config/local_prefs.h"
#include "register/register_columns.h"
#include "register/register_commands.h"
#include "register/register_model.h"
#include "register/tregistertab.h"
#include "tests/support/rows.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"
#include "tests/support/test_session.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The register tab offscreen: what the user sees after a load, the keyboard and wheel
// behaviour of the grid, search and reset, deletion, and the remembered layout.
class TstRegisterTab : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadShowsCount();
    void deleteKeyDoesNothing();
    void ctrlWheelChangesFont();
    void searchResetAndDelete();
    void displayModeKeepsRowNumber();
    void debtColumnsFollowSettings();
    void layoutRemembered();
    void firstStartWidensToContent();
    void bulkChargeAndEdit();
    void filtersFromDirectories();
    void reopenSelectsNothing_data();
    void reopenSelectsNothing();
    void dropDownSearchesTypedText_data();
    void dropDownSearchesTypedText();
    void failedReopenKeepsSearch_data();
    void failedReopenKeepsSearch();

  private:
    std::unique_ptr<TRegisterTab> makeTab();
    // Waits for the rows of the read just started.
    void settle() { QVERIFY2(tab_->waitUntilLoaded(), qPrintable(s_->prompter.lastText())); }
    void find() {
        child<QToolButton>("btnFind")->click();
        settle();
    }
    QString count() const;
    template <class T>
    T* child(const char* name) const {
        // Aborts the whole run with the missing name instead of returning null, so a renamed
        // widget fails here rather than as a crash further on.
        T* w = tab_->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }

    std::unique_ptr<TestSession> s_;
    std::unique_ptr<TRegisterTab> tab_;
};

// The style is applied once, before any tab is built, so every tab in the run is laid out under
// it, including the fixed label width checked later.
void TstRegisterTab::initTestCase() {
    applyKorvelStyle(*qApp);
    // The offscreen platform knows no icon folders; the desktop's do.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
}

void TstRegisterTab::init() {
    s_ = std::make_unique<TestSession>();
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "12", 12, "Кирпичный");
        garage(uow, 2, "112", 112, "Металлический");
        garage(uow, 3, "12А", 12, "Кирпичный");
        owner(uow, 1, 1, "ИВАНОВ И.И.", 1, "Ветеран войны");
        owner(uow, 2, 3, "ПЕТРОВ П.П.", 1, "Ветеран труда");
        charge(uow, 1, 1, 1000);
        payment(uow, 1, 1, 1, 700);
        reading(uow, 1, 2, 2, 10);
        payment(uow, 2, 2, 2, 15);
    });
    // Set before makeTab so the tab sees them from its first read.
    s_->prv().ZG = 1;
    s_->prv().ZK = 2;
    tab_ = makeTab();
    // Each test starts from a finished read of all three garages.
    tab_->reload();
    settle();
}

// The tab is destroyed first because it holds the session it was made from.
void TstRegisterTab::cleanup() {
    tab_.reset();
    s_.reset();
}

// A fixed 1200 by 500 size gives column widths, the count label and the viewport real geometry;
// tests that rebuild the tab go through here to get the same start.
std::unique_ptr<TRegisterTab> TstRegisterTab::makeTab() {
    auto tab = std::make_unique<TRegisterTab>(s_->session);
    tab->resize(1200, 500);
    tab->show();
    return tab;
}

QString TstRegisterTab::count() const {
    return child<QLabel>("lblCount")->text();
}

// After init's read: three garages counted, a row focused but none selected, and every filter
// field and toolbar button carries the caption a screen reader announces.
void TstRegisterTab::loadShowsCount() {
    QCOMPARE(count(), QString("Гаражей в выборке: 3"));
    QCOMPARE(child<QLabel>("lblCount")->width(), 180);
    QVERIFY(child<QLabel>("lblHint")->text().startsWith("Двойной клик - открытие подробностей"));
    QVERIFY(tab_->focusedKod().has_value());
    QVERIFY(tab_->selectedKods().isEmpty());
    for (auto [name, caption] : {std::pair{"edNumGar", "№ гаража"},
                                 {"cbVidStr", "Вид строения"},
                                 {"edOwner", "Владелец"},
                                 {"cbLgota", "Вид льготы"},
                                 {"edCard", "Пропуск (штрихкод)"},
                                 {"edGosNom", "Гос. № авто"}})
        QCOMPARE(child<QWidget>(name)->accessibleName(), QString(caption));
    for (const char* hint : {"Добавить", "Редактировать", "Удалить",
                             "Обновить данные (актуально при совместной работе по сети)",
                             "Начисления для выбранных гаражей", "Найти"}) {
        bool found = false;
        // A button counts only if both its accessible name and its tooltip equal the hint.
        for (QToolButton* b : tab_->findChildren<QToolButton*>())
            found = found || (b->accessibleName() == hint && b->toolTip() == hint);
        QVERIFY2(found, hint);
    }
    // With KORVEL_GRAB set to a file path, a picture of the loaded tab is saved there for
    // inspection.
    if (qEnvironmentVariableIsSet("KORVEL_GRAB"))
        tab_->grab().save(qEnvironmentVariable("KORVEL_GRAB"));
}

// Neither Delete nor Ctrl+Delete on the grid may start a deletion: no prompt, and all three
// garages remain in GAR and in the grid.
void TstRegisterTab::deleteKeyDoesNothing() {
    QTableView* grid = tab_->grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(s_->prompter.shown().isEmpty());
    QCOMPARE(s_->dm().scalar("select count(*) from GAR").toInt(), 3);
    QCOMPARE(grid->model()->rowCount(), 3);
}

void TstRegisterTab::ctrlWheelChangesFont() {
    QTableView* grid = tab_->grid();
    const int start = grid->font().pointSize();
    // Sends a vertical wheel event straight to the viewport with the given modifiers; 120 is one
    // notch.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(20, 20);
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    // One Ctrl notch up is one point up; two down then land one point below the start.
    wheel(120, Qt::ControlModifier);
    QCOMPARE(grid->font().pointSize(), start + 1);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(grid->font().pointSize(), start - 1);
    wheel(120, Qt::NoModifier);  // scrolls only
    QCOMPARE(grid->font().pointSize(), start - 1);
}

void TstRegisterTab::searchResetAndDelete() {
    auto* reset = child<QToolButton>("btnResetSearch");
    QVERIFY(reset->isHidden());
    // Lower-case "12а" still finds garage 3, stored as "12А", and the reset button appears only
    // once a search is in force.
    child<QLineEdit>("edNumGar")->setText("12а");
    find();
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));
    QVERIFY(!reset->isHidden());
    QCOMPARE(tab_->focusedKod(), std::optional<int>(3));

    // An empty panel leaves the search in force, as do refresh and a mode change.
    child<QLineEdit>("edNumGar")->clear();
    find();
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));
    QVERIFY(!reset->isHidden());
    child<QToolButton>("btnRefresh")->click();
    settle();
    tab_->setSpot(SpotCurrency);
    settle();
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));

    // "в" occurs in ИВАНОВ (garage 1) and ПЕТРОВ (garage 3), so two garages match.
    child<QLineEdit>("edOwner")->setText("в");  // ИВАНОВ and ПЕТРОВ
    find();
    QCOMPARE(count(), QString("Гаражей в выборке: 2"));
    // The queued true answers the delete confirmation, whose text is checked below.
    s_->prompter.answers.enqueue(true);
    child<QToolButton>("btnDelete")->click();
    settle();
    QCOMPARE(s_->prompter.texts(), QStringList{kConfirmDelete});
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));  // the search stays

    // Reset brings back the two garages left after the delete, clears the typed owner, hides
    // itself and puts the plain register statement back as the tab's query.
    reset->click();
    settle();
    QCOMPARE(count(), QString("Гаражей в выборке: 2"));
    QVERIFY(reset->isHidden());
    QVERIFY(child<QLineEdit>("edOwner")->text().isEmpty());
    QCOMPARE(tab_->mainSql(), registerResetQuery());
}

void TstRegisterTab::displayModeKeepsRowNumber() {
    // Row 2 is focused so the test can check that the same row and garage stay current across the
    // mode switch.
    QVERIFY(tab_->focusRow(2));
    const int kod = *tab_->focusedKod();
    const int electro = registerColumnOf("ElectroS");
    const QModelIndex cell = tab_->model()->index(tab_->model()->rowOfKod(2), electro);
    // Garage 2's electricity column reads +5 by default and, after switching to currency, +27.50
    // written with the locale's decimal point.
    QCOMPARE(cell.data().toString(), QString("+5"));
    child<QRadioButton>("rbCurrency")->click();
    settle();
    QCOMPARE(tab_->spot(), SpotCurrency);
    QCOMPARE(tab_->grid()->currentIndex().row(), 2);
    QCOMPARE(*tab_->focusedKod(), kod);
    QCOMPARE(tab_->model()->index(tab_->model()->rowOfKod(2), electro).data().toString(),
             QString("+27") + QLocale().decimalPoint() + "50");
}

void TstRegisterTab::debtColumnsFollowSettings() {
    // Only the three keys checked below are asserted: CHV_ACT 1 and GV_ACT 2 leave their columns
    // shown, E_ACT 0 hides its one.
    QVariantMap sett{{"CHV_ACT", 1}, {"E_ACT", 0}, {"HV_ACT", 0}, {"GV_ACT", 2}, {"O_ACT", 0}};
    tab_->setDebtColumnsVisible(sett);
    QTableView* grid = tab_->grid();
    QVERIFY(!grid->isColumnHidden(registerColumnOf("VznosS")));
    QVERIFY(grid->isColumnHidden(registerColumnOf("ElectroS")));
    QVERIFY(!grid->isColumnHidden(registerColumnOf("GvodaS")));
    // The shown columns fill the grid's width.
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            total += grid->columnWidth(c);
    // Visible column widths must add up exactly to the viewport width, with no gap or overflow.
    QCOMPARE(total, grid->viewport()->width());
    // A header click sorts and shows its mark.
    grid->horizontalHeader()->sectionClicked(registerColumnOf("NUMGAR"));
    grid->horizontalHeader()->sectionClicked(registerColumnOf("NUMGAR"));
    QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(), registerColumnOf("NUMGAR"));
    QCOMPARE(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(tab_->model()->kodAt(0), std::optional<int>(2));
}

void TstRegisterTab::layoutRemembered() {
    QTableView* grid = tab_->grid();
    const int bigger = grid->font().pointSize() + 3;
    QFont f = grid->font();
    f.setPointSize(bigger);
    grid->setFont(f);
    const int otv = registerColumnOf("OTV");
    grid->horizontalHeader()->resizeSection(otv, grid->columnWidth(otv) + 150);
    const int wide = grid->columnWidth(otv);
    // Destroying the tab stores font and widths; the new tab must bring back the font size exactly
    // and the widened OTV column to within two pixels.
    tab_.reset();  // remembers
    tab_ = makeTab();
    QCOMPARE(tab_->grid()->font().pointSize(), bigger);
    QVERIFY(qAbs(tab_->grid()->columnWidth(otv) - wide) <= 2);
}

// With no widths remembered yet, the first rows give the columns the widths of their
// longest texts, so on a grid wide enough for them a phone number or a long name is not cut.
void TstRegisterTab::firstStartWidensToContent() {
    // A long owner name and phone are written so their texts are wider than any default column.
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        amend(uow, "VLAD", 1,
              {{"FIO", "Константинопольский Александр Вячеславович"},
               {"TELKON", "+7 (951) 634-12-78"}});
    });
    tab_.reset();
    // Removing the local preferences leaves no remembered widths, so the new tab must size columns
    // from content.
    QVERIFY(QFile::remove(localPrefsFile(s_->session.trueCurrentDir)));
    tab_ = makeTab();
    // Widened so the grid has room for both texts in full.
    tab_->resize(1700, 500);
    tab_->reload();
    settle();
    QTableView* grid = tab_->grid();
    const int row = tab_->model()->rowOfKod(1);
    for (const char* field : {"OTV", "TEL"}) {
        const int c = registerColumnOf(field);
        const QString text = grid->model()->index(row, c).data().toString();
        // Each column must be wider than its own text as measured in the grid's font.
        QVERIFY2(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(text), field);
    }
}

void TstRegisterTab::bulkChargeAndEdit() {
    auto* bulk = child<QToolButton>("btnBulkCharge");
    // With nothing selected the bulk button only asks for a choice and opens no menu.
    tab_->clearSelection();
    bulk->click();
    QCOMPARE(s_->prompter.texts(), QStringList{kChooseRows});
    tab_->selectAll();
    // Select all gives the kods in fetch order 1, 2, 3.
    QCOMPARE(tab_->selectedKods(), (QList<int>{1, 2, 3}));
    bulk->click();
    auto* menu = child<QMenu>("bulkChargeMenu");
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 6);
    QCOMPARE(menu->actions().first()->text(), QString("Начисление членского взноса"));
    // Hidden so the open menu does not remain for the rest of the test.
    menu->hide();

    QSignalSpy edit(tab_.get(), &TRegisterTab::editGarageRequested);
    // Row 1 holds garage 2, so the edit request carries kod 2.
    QVERIFY(tab_->focusRow(1));
    child<QToolButton>("btnEdit")->click();
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit[0][0].toInt(), 2);
}

void TstRegisterTab::filtersFromDirectories() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        directoryName(uow, ds::Spr_VS(), 1, "Металлический");
        directoryName(uow, ds::Spr_VS(), 2, "Кирпичный");
        directoryName(uow, ds::Spr_L(), 1, "Ветеран");
    });
    auto* types = child<QComboBox>("cbVidStr");
    // Text typed earlier must not survive a refill: afterwards no item is current and the edit
    // text is empty.
    types->setEditText("старый текст");
    tab_->fillFilters();
    QCOMPARE(types->count(), 2);
    // "Кирпичный" has code 2 yet comes first, so items are listed by name, not by code.
    QCOMPARE(types->itemText(0), QString("Кирпичный"));
    QCOMPARE(types->currentIndex(), -1);
    QVERIFY(types->currentText().isEmpty());
    QCOMPARE(child<QComboBox>("cbLgota")->count(), 1);
}

// Focus is not selection: every way the register is re-opened leaves the first (or the
// remembered) row focused and nothing selected, so a bulk command asks for a choice.
void TstRegisterTab::reopenSelectsNothing_data() {
    QTest::addColumn<QString>("reopen");
    for (const char* how : {"load", "refresh", "search", "reset", "display mode", "delete"})
        QTest::newRow(how) << QString(how);
}

void TstRegisterTab::reopenSelectsNothing() {
    QFETCH(QString, reopen);
    auto findNumber = [this](const QString& numGar) {
        child<QLineEdit>("edNumGar")->setText(numGar);
        find();
    };
    // Reset needs a search in force first, or its button stays hidden.
    if (reopen == "reset")
        findNumber("12");
    // Everything is selected beforehand, except for load, so each reopen has a real selection to
    // clear.
    if (reopen != "load")
        tab_->selectAll();
    if (reopen == "refresh")
        child<QToolButton>("btnRefresh")->click();
    else if (reopen == "search")
        findNumber("112");
    else if (reopen == "reset")
        child<QToolButton>("btnResetSearch")->click();
    else if (reopen == "display mode")
        child<QRadioButton>("rbCurrency")->click();
    else if (reopen == "delete") {
        s_->prompter.answers.enqueue(true);
        child<QToolButton>("btnDelete")->click();
    }
    settle();
    // A row must exist for focus to mean anything; the bulk click then proves nothing is selected
    // by prompting for a choice.
    QVERIFY(tab_->garageCount() > 0);
    QVERIFY(tab_->focusedKod().has_value());
    QVERIFY(tab_->grid()->selectionModel()->selectedIndexes().isEmpty());
    child<QToolButton>("btnBulkCharge")->click();
    QCOMPARE(s_->prompter.lastText(), QString(kChooseRows));
}

// The editable drop-downs search for the text typed, not for the first directory name
// that starts with it.
void TstRegisterTab::dropDownSearchesTypedText_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("building type") << "cbVidStr"
                                   << "кирп" << 2;
    QTest::newRow("benefit") << "cbLgota"
                             << "ветеран" << 2;
}

void TstRegisterTab::dropDownSearchesTypedText() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, found);
    // Both directories hold two names sharing the typed prefix, so autocompletion could pick the
    // wrong one.
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        directoryName(uow, ds::Spr_VS(), 1, "Кирпично-монолитный");
        directoryName(uow, ds::Spr_VS(), 2, "Кирпичный");
        directoryName(uow, ds::Spr_L(), 1, "Ветеран войны");
        directoryName(uow, ds::Spr_L(), 2, "Ветеран труда");
    });
    tab_->fillFilters();
    auto* box = child<QComboBox>(qPrintable(combo));
    box->setFocus();
    // Key by key, as the keyboard types it (keyClicks takes only Latin-1 letters).
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The box still holds only the typed letters, not a completed directory name.
    QCOMPARE(box->currentText(), typed);
    QTest::keyClick(box, Qt::Key_Return);  // Enter searches
    settle();
    // Both names match: "кирп" finds garages 1 and 3 of that type, "ветеран" the garages of the
    // two veteran owners, 1 and 3.
    QCOMPARE(count(), QString("Гаражей в выборке: %1").arg(found));
    QCOMPARE(box->currentText(), typed);
}

// A search or a reset that cannot read the register (the database is gone) is reported
// and leaves the criteria, the rows and the reset button as they were.
void TstRegisterTab::failedReopenKeepsSearch_data() {
    QTest::addColumn<bool>("reset");
    QTest::newRow("search") << false;
    QTest::newRow("reset") << true;
}

void TstRegisterTab::failedReopenKeepsSearch() {
    QFETCH(bool, reset);
    // Garage 3 is found first so there is a search, a query and a focus to keep.
    child<QLineEdit>("edNumGar")->setText("12а");
    find();
    const MainSQL searched = tab_->mainSql();
    // Only the search case edits the criteria, showing a failed search keeps unsubmitted text too.
    if (!reset)
        child<QLineEdit>("edOwner")->setText("иван");

    s_->dm().disconnect();
    // No settle follows: the error is already recorded by the time the click returns.
    child<QToolButton>(reset ? "btnResetSearch" : "btnFind")->click();
    QCOMPARE(s_->prompter.shown().size(), 1);
    QCOMPARE(s_->prompter.shown().first().kind, ScriptedPrompter::Kind::Error);
    QCOMPARE(child<QLineEdit>("edNumGar")->text(), QString("12а"));
    // In the reset case the owner field was never filled, and the failed reset cleared neither it
    // nor the number.
    QCOMPARE(child<QLineEdit>("edOwner")->text(), reset ? QString() : QString("иван"));
    QVERIFY(!child<QToolButton>("btnResetSearch")->isHidden());
    QCOMPARE(tab_->mainSql(), searched);
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));
    QCOMPARE(tab_->focusedKod(), std::optional<int>(3));
}

// QTEST_MAIN, not the GUI-less main, because the tab is a widget and needs a QApplication.
QTEST_MAIN(TstRegisterTab)
#include "tst_register_tab.moc"
