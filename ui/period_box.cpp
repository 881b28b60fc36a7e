/*
 * Assembles shared filter widgets. periodBox builds a group box holding two captioned date boxes,
 * and filterPanel puts that period first in a titled row. setTabChain links widgets pairwise into
 * a Tab order. The returned structs hand callers the layouts they append their own controls to.
 */
#include "ui/period_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/plain_inputs.h"

PeriodBox periodBox() {
    PeriodBox p;
    p.frame = new QGroupBox(QStringLiteral("Период формирования"));
    p.row = new QHBoxLayout(p.frame);
    p.from = dateBox("dtFrom");
    p.to = dateBox("dtTo");
    // One caption serves both as the label's text, with the picker as buddy so the label leads to
    // it, and as the name given to the picker through nameInput.
    for (auto [caption, picker] : {std::pair{"с", p.from}, std::pair{"по", p.to}}) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(picker);
        nameInput(picker, QString::fromUtf8(caption));
        p.row->addWidget(label);
        p.row->addWidget(picker);
    }
    return p;
}

FilterPanel filterPanel(const QString& title, const QString& objectName) {
    FilterPanel f;
    f.panel = new QGroupBox(title);
    f.panel->setObjectName(objectName);
    f.row = new QHBoxLayout(f.panel);
    f.row->setContentsMargins(4, 2, 4, 4);
    f.period = periodBox();
    f.row->addWidget(f.period.frame);
    return f;
}

void setTabChain(const QList<QWidget*>& chain) {
    // Starts at 1 so each widget follows the one before it; a list of zero or one widget changes
    // nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
