#include <QtTest>
#include "card/card_texts.h"

// The owners and passes lists' calculated texts.
class TstCardTexts : public QObject {
    Q_OBJECT

  private slots:
    void ownerAndPassTexts();
};

void TstCardTexts::ownerAndPassTexts() {
    QCOMPARE(ownerShareText(1, 2), QStringLiteral("1/2"));
    QCOMPARE(ownerShareText(QVariant(), QVariant()), QStringLiteral("/"));
    QCOMPARE(ownerOtvText(1), QStringLiteral("Отв-й"));
    QCOMPARE(ownerOtvText(0), QString());
    QCOMPARE(ownerOtvText(QVariant()), QString());
    QCOMPARE(passNumberText(1234), QStringLiteral("Пропуск №1234"));
}

QTEST_GUILESS_MAIN(TstCardTexts)
#include "tst_card_texts.moc"
