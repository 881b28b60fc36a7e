/*
 * Checks the per-folder preference kept in korvel.ini: with no file it reads as 1, and a written 0
 * or 1 reads back, stored as edinisha under [Check].
 */
#include "core/local_prefs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstLocalPrefs : public QObject {
    Q_OBJECT
  private slots:
    void absentFileMeansUnits();
    void writtenValueReadsBack();
};

void TstLocalPrefs::absentFileMeansUnits() {
    QTemporaryDir tmp;
    QCOMPARE(readEdinisha(tmp.path() + "/"), 1);
}

void TstLocalPrefs::writtenValueReadsBack() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    QVERIFY(writeEdinisha(dir, 0));
    QCOMPARE(readEdinisha(dir), 0);

    QFile ini(dir + "korvel.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY2(text.contains("[Check]") && text.contains("edinisha=0"), text.constData());
    ini.close();

    // Writing 1 over an existing 0 checks that the key is replaced, not only created.
    QVERIFY(writeEdinisha(dir, 1));
    QCOMPARE(readEdinisha(dir), 1);
}

QTEST_GUILESS_MAIN(TstLocalPrefs)
#include "tst_local_prefs.moc"
