#include "overview/overview_charts.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QStackedBarSeries>
#include <algorithm>
#include "data/formatting.h"
#include "overview/overview_report.h"

namespace {

// The tones of the pictures, from the program's palette: the highlight darkened for cash,
// lightened for bank transfers; ink for the lines.
struct ChartTones {
    QColor dark, light, ink, grid;
};

ChartTones chartTones() {
    const QPalette p = QApplication::palette();
    const QColor highlight = p.color(QPalette::Highlight);
    return {highlight.darker(150), highlight.lighter(190), p.color(QPalette::WindowText),
            p.color(QPalette::Mid)};
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSize(std::max(font.pointSize(), 10));
    chart->setTitleFont(font);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// The months along the bottom: the short name, with the year beside January and the first
// month; turned upright when there are more than two years of them. The axis wants every
// label different, so a repeated name carries as many zero-width spaces as years before it.
QBarCategoryAxis* monthAxis(const OverviewReport& report) {
    auto* axis = new QBarCategoryAxis;
    QStringList months;
    for (size_t i = 0; i < report.months.size(); ++i) {
        const QDate m = report.months[i].month;
        const QString text = overviewMonthText(m);
        const QString name = text.section(QLatin1Char(' '), 0, 0);
        months << (i == 0 || m.month() == 1
                       ? name + QStringLiteral("<br>") + text.section(QLatin1Char(' '), 1)
                       : name + QString(int(i / 12), QChar(0x200B)));
    }
    axis->append(months);
    if (report.months.size() > 24)
        axis->setLabelsAngle(-90);
    axis->setGridLineVisible(false);
    return axis;
}

// The money along the side, at round values in the program's grouping (whole roubles).
QCategoryAxis* moneyAxis(double lo, double hi, const ChartTones& tones) {
    auto* axis = new QCategoryAxis;
    const QVector<double> ticks = overviewAxisTicks(lo, hi);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.first());
    for (const double t : ticks)
        axis->append(groupedCountText(qint64(std::llround(t))), t);
    axis->setRange(ticks.first(), ticks.last());
    axis->setGridLinePen(QPen(tones.grid, 1, Qt::DotLine));
    return axis;
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

QChart* paymentsChart(const OverviewReport& report) {
    const ChartTones tones = chartTones();
    QChart* chart = newChart(QStringLiteral("Поступления и начисления по месяцам"));
    auto* cash = new QBarSet(QStringLiteral("Наличные"));
    auto* bank = new QBarSet(QStringLiteral("Безналичные"));
    cash->setColor(tones.dark);
    cash->setBorderColor(tones.ink);
    bank->setColor(tones.light);
    bank->setBorderColor(tones.ink);
    auto* charged = new QLineSeries;
    charged->setName(QStringLiteral("Начислено"));
    charged->setPen(QPen(tones.ink, 2, Qt::DashLine));
    charged->setPointsVisible(true);
    charged->setMarkerSize(6);
    double top = 0;
    for (size_t i = 0; i < report.months.size(); ++i) {
        const MonthFigures& m = report.months[i];
        *cash << m.cash;
        *bank << m.bank;
        charged->append(double(i), m.charged);
        top = std::max({top, m.cash + m.bank, m.charged});
    }
    auto* columns = new QStackedBarSeries;
    columns->append(cash);
    columns->append(bank);
    columns->setBarWidth(0.7);
    QBarCategoryAxis* x = monthAxis(report);
    QCategoryAxis* y = moneyAxis(0, top, tones);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, columns, x, y);
    attach(chart, charged, x, y);
    return chart;
}

QChart* duesDebtChart(const OverviewReport& report) {
    const ChartTones tones = chartTones();
    QChart* chart = newChart(QStringLiteral("Долг по членским взносам на конец месяца"));
    auto* debt = new QLineSeries;
    debt->setName(QStringLiteral("Долг (ниже нуля - переплата)"));
    debt->setPen(QPen(tones.dark, 3));
    debt->setPointsVisible(true);
    debt->setMarkerSize(6);
    double lo = 0, hi = 0;
    for (size_t i = 0; i < report.months.size(); ++i) {
        const double v = report.months[i].duesDebt;
        debt->append(double(i), v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    QBarCategoryAxis* x = monthAxis(report);
    QCategoryAxis* y = moneyAxis(lo, hi, tones);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, debt, x, y);
    return chart;
}

void paintChart(QChart* chart, QPainter& painter, const QRectF& target) {
    QGraphicsScene scene;  // owns the chart from here
    scene.addItem(chart);
    // A printer has many more dots to the inch than a screen: the chart is laid out at the
    // size a screen would give it (a third larger on paper, so that its letters come out
    // smaller there, as a page's are) and scaled onto the page.
    const qreal dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    const qreal paper = dpi > 150 ? 1.3 : 1.0;
    const QSizeF layout = target.size() * (96.0 / std::max<qreal>(dpi, 96.0) * paper);
    chart->resize(layout);
    scene.setSceneRect(QRectF(QPointF(0, 0), layout));
    scene.render(&painter, target, scene.sceneRect());
}

QByteArray chartPng(QChart* chart, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A picture to be looked at whole, on a screen or a page: laid out as at 144 dots to
    // the inch, so its letters are half as large again as a window's.
    constexpr int kDotsPerMetre = 5669;
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
