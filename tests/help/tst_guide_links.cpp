// The rendered user guide beside the program: every page reachable from the first one,
// every link between pages and every picture found.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtTest>

namespace {

const QString kHelp = QStringLiteral(KORVEL_BINARY_DIR "/bin/Help/");

QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The local targets of href and src attributes, relative to the Help folder.
QStringList localTargets(const QString& html) {
    static const QRegularExpression attr(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList out;
    for (auto m = attr.globalMatch(html); m.hasNext();) {
        const QUrl url(m.next().captured(1));
        if (url.scheme().isEmpty() && !url.path().isEmpty())
            out << url.path();
    }
    return out;
}

}  // namespace

class TstGuideLinks : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void everyLinkAndPictureResolves();
};

void TstGuideLinks::initTestCase() {
    if (!QFile::exists(kHelp + QStringLiteral("index.html")))
        QSKIP("the guide is not built here (cmark missing)");
}

void TstGuideLinks::everyLinkAndPictureResolves() {
    QSet<QString> reached;
    QStringList queue{QStringLiteral("index.html")};
    int pictures = 0;
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        if (reached.contains(page))
            continue;
        reached.insert(page);
        const QString html = read(kHelp + page);
        QVERIFY2(!html.isEmpty(), qPrintable(page));
        // Every page is named, and so is every link to it.
        static const QRegularExpression title(QStringLiteral("<title>\\S[^<]*</title>"));
        QVERIFY2(title.match(html).hasMatch(), qPrintable(page + QStringLiteral(": no title")));
        QVERIFY2(!html.contains(QStringLiteral("\"></a>")),
                 qPrintable(page + QStringLiteral(": a link without text")));
        for (const QString& target : localTargets(html)) {
            const QString where = page + QStringLiteral(" → ") + target;
            QVERIFY2(QFile::exists(kHelp + target), qPrintable(where));
            if (target.endsWith(QStringLiteral(".html")))
                queue << target;
            if (target.endsWith(QStringLiteral(".png"))) {
                QVERIFY2(!QImage(kHelp + target).isNull(), qPrintable(where));
                ++pictures;
            }
        }
    }
    QVERIFY(pictures > 0);
    // No page is left out of the contents.
    const QStringList pages = QDir(kHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& page : pages)
        QVERIFY2(reached.contains(page), qPrintable(page + QStringLiteral(" is not linked")));
}

QTEST_MAIN(TstGuideLinks)
#include "tst_guide_links.moc"
