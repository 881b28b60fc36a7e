/*
 * Opens a real TGarMain card for one saved garage on an offscreen screen sized like a laptop's
 * free area. It checks that the framed window fits inside that area and that the Сохранить and
 * Закрыть buttons are visible inside the card. main writes the screen configuration and sets
 * QT_QPA_PLATFORM before QApplication is created, because the platform plugin is chosen when the
 * application starts.
 */
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include "card/tgarmain.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The garage card on a laptop's 1366×768 screen with a taskbar: 728 pixels free. The
// whole window, frame included, stays on the screen and its button row is in sight.
class TstCardScreenFit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cardWithinTheFreeScreen();
};

void TstCardScreenFit::cardWithinTheFreeScreen() {
    TestSession s;
    // With ZG 1 the access rules allow saving, and with ZK 2 every tab is shown, so the full
    // button row is laid out.
    s.prv().ZG = 1;
    s.prv().ZK = 2;
    s.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
    TGarMain card(s.session);
    QVERIFY(card.openExisting(1));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // The screen size is checked first, so a wrong screen setup fails here rather than looking
    // like a layout failure.
    const QRect free = card.screen()->availableGeometry();
    QCOMPARE(free.size(), QSize(1366, 728));
    // On failure the message gives the frame's width and height, for example 1366x790.
    QVERIFY2(free.contains(card.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(card.frameGeometry().width())
                            .arg(card.frameGeometry().height())));
    for (const QString& text : {QStringLiteral("Сохранить"), QStringLiteral("Закрыть")}) {
        QPushButton* button = nullptr;
        // Buttons are found by caption; if several match, the last one found is used.
        for (QPushButton* b : card.findChildren<QPushButton*>())
            if (b->text() == text)
                button = b;
        QVERIFY(button && button->isVisible());
        // The button's corner is mapped into card coordinates, so the containment check works
        // however deep the button is nested.
        const QRect inCard(button->mapTo(&card, QPoint(0, 0)), button->size());
        QVERIFY2(card.rect().contains(inCard), qPrintable(text));
    }
}

int main(int argc, char** argv) {
    // The offscreen platform with a screen of the laptop's free size, window frames drawn.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    // Without the screen file the screen size is unknown, so main returns 1 before running any
    // test.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
                   "width": 1366, "height": 728, "logicalDpi": 96, "logicalBaseDpi": 96,
                   "dpr": 1}]})");
    file.close();
    // The offscreen plugin reads the JSON file named after configfile=.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TstCardScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_screen_fit.moc"
