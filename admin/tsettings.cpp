/*
 * Builds the two-tab settings dialog, fills it from the stored settings each time it runs, and
 * writes it back only when the save succeeds. load() keeps openSettings' result in loaded_ and
 * copies each field into its widget. form() starts from loaded_ and overwrites what the widgets
 * show, so any SettingsForm field without a widget keeps its stored value. Editing the length or
 * width recomputes the standard area, and every area change re-evaluates the two red labels.
 * exec() runs load() first, and closed() is emitted on every way out, a failed load included.
 */
#include "admin/tsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/dialog_buttons.h"
#include "ui/focus_input.h"
#include "ui/numeric_edit.h"

namespace {

// Captions of the service checkboxes, matched by index with kServiceFlags (which names each box)
// and with SettingsForm::services. All three must stay in the same order and cover the five slots
// of services_.
const char* const kServiceCaptions[] = {"Членские взносы", "Электричетсво", "Холодная вода",
                                        "Горячая вода", "Отопление"};

// Creates a line edit that takes numbers through NumericEditFilter, named objectName. The hint
// becomes its tooltip and is empty when none is given.
QLineEdit* numberEdit(const char* objectName, const QString& hint = {}) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(objectName));
    e->setToolTip(hint);
    NumericEditFilter::install(e);
    return e;
}

// Italic, word-wrapped label for the explanations placed beside the inputs.
QLabel* note(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

}  // namespace

// "Принять" is routed to onAccept instead of accepting directly, so a refused save leaves the
// dialog open with everything typed.
TSettings::TSettings(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Настройки программы"));

    tabs_ = new QTabWidget;
    tabs_->addTab(buildGeneralTab(), QStringLiteral("Общие"));
    tabs_->addTab(buildConnectionTab(), QStringLiteral("Настройки подключения"));

    const DialogButtons buttons = makeDialogButtons(
        this, QStringLiteral("Принять"), QStringLiteral("Отмена"), [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons.row);
}

QWidget* TSettings::buildGeneralTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QFormLayout;
    nump_ = new QSpinBox;
    nump_->setObjectName(QStringLiteral("seNump"));
    // QSpinBox clamps to this range, so a stored number outside it is shown clamped, and form()
    // then returns the clamped value.
    nump_->setRange(kNumpMin, kNumpMax);
    addCaptionedRow(top, QStringLiteral("Следующий номер платежа"), nump_);
    // Kept for the currency stored in the row; the office works in one currency.
    valuta_ = new QComboBox(page);
    valuta_->setObjectName(QStringLiteral("cbValuta"));
    valuta_->addItems({QStringLiteral("Рубль"), QStringLiteral("Гривна"), QStringLiteral("Доллар"),
                       QStringLiteral("Евро")});
    // Hidden but still read by form(), so the stored currency index is written back unchanged.
    valuta_->setVisible(false);
    layout->addLayout(top);

    auto* services = new QGroupBox(QStringLiteral("Учёт взносов"));
    auto* servicesLayout = new QHBoxLayout(services);
    // Box i gets caption i and the name "chk" plus flag i; load() and form() use the same index
    // for SettingsForm::services.
    for (size_t i = 0; i < services_.size(); ++i) {
        services_[i] = new QCheckBox(QString::fromUtf8(kServiceCaptions[i]));
        services_[i]->setObjectName(QStringLiteral("chk") + QLatin1String(kServiceFlags[i]));
        servicesLayout->addWidget(services_[i]);
    }
    layout->addWidget(services);

    auto* garage = new QGroupBox(QStringLiteral("Стандартный гараж"));
    auto* garageForm = new QFormLayout(garage);
    sdlin_ = numberEdit("edtSdlin",
                        QStringLiteral("Длина гаража, принятая по-умолчанию для новых гаражей"));
    sshir_ = numberEdit("edtSshir",
                        QStringLiteral("Ширина гаража, принятая по-умолчанию для новых гаражей"));
    svys_ = numberEdit("edtSvys",
                       QStringLiteral("Высота гаража, принятая по-умолчанию для новых гаражей"));
    splos_ = numberEdit("edtSplos",
                        QStringLiteral("Эта площадь участвует в формуле взноса при начислении "
                                       "пропорционально площадям застройки"));
    addCaptionedRow(garageForm, QStringLiteral("Длина"), sdlin_);
    addCaptionedRow(garageForm, QStringLiteral("Ширина"), sshir_);
    addCaptionedRow(garageForm, QStringLiteral("Высота"), svys_);
    addCaptionedRow(garageForm, QStringLiteral("Площадь застройки\nстандартного гаража"), splos_);
    // Gives the input its caption without the line break that the visible caption contains.
    nameInput(splos_, QStringLiteral("Площадь застройки стандартного гаража"));
    // Both labels start hidden; only onAreaChanged changes their visibility afterwards.
    areaWarning_ = new QLabel(QString::fromUtf8(kAreaWarningText));
    areaWarning_->setObjectName(QStringLiteral("lblAreaWarning"));
    areaWarning_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    areaWarning_->setVisible(false);
    areaNote_ = new QLabel(QString::fromUtf8(kAreaUnreadableNote));
    areaNote_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    areaNote_->setVisible(false);
    // addRow with a single widget spans both columns of the form.
    garageForm->addRow(areaWarning_);
    garageForm->addRow(areaNote_);
    layout->addWidget(garage);

    auto* rates = new QGroupBox(QStringLiteral("Стандартные цены для расчёта членского взноса"));
    auto* ratesGrid = new QGridLayout(rates);
    vznosm_ = numberEdit("edtVznosm");
    vznosp_ = numberEdit("edtVznosp");
    auto* perMetre = new QLabel(QStringLiteral("Размер взноса за м2"));
    perMetre->setBuddy(vznosm_);
    nameInput(vznosm_, perMetre->text());
    auto* perStandard = new QLabel(QStringLiteral("Размер взноса за\nстанд-ю площадь"));
    perStandard->setBuddy(vznosp_);
    // As for splos_, the name drops the caption's line break.
    nameInput(vznosp_, QStringLiteral("Размер взноса за станд-ю площадь"));
    ratesGrid->addWidget(perMetre, 0, 0);
    ratesGrid->addWidget(vznosm_, 0, 1);
    ratesGrid->addWidget(note(QStringLiteral("Взнос = размер взноса за м2 × площадь гаража")), 0,
                         2);
    ratesGrid->addWidget(perStandard, 1, 0);
    ratesGrid->addWidget(vznosp_, 1, 1);
    // Worked example of this formula: X1 = 1000, a 36 m² garage and a standard area of 18 m² give
    // 1000 × (36 / 18) = 2000.
    ratesGrid->addWidget(
        note(QStringLiteral("Взнос = X1 × (X2 / X3), где X1 - размер взноса за стандартную "
                            "площадь, X2 - площадь гаража, X3 - площадь застройки стандартного "
                            "гаража")),
        1, 2);
    // The notes column takes the spare width, so the two rate inputs keep their size.
    ratesGrid->setColumnStretch(2, 1);
    layout->addWidget(rates);
    layout->addStretch(1);

    // Only the length and width recompute the area. The height has no connection, and an area
    // typed by hand goes straight to the check without being recomputed.
    connect(sdlin_, &QLineEdit::textChanged, this, [this] { onSizeChanged(); });
    connect(sshir_, &QLineEdit::textChanged, this, [this] { onSizeChanged(); });
    connect(splos_, &QLineEdit::textChanged, this, [this] { onAreaChanged(); });
    return page;
}

QWidget* TSettings::buildConnectionTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Подключение к БД"));
    auto* g = new QVBoxLayout(group);

    auto* version = new QGroupBox(QStringLiteral("Версия программы"));
    auto* v = new QHBoxLayout(version);
    local_ = new QRadioButton(QStringLiteral("Локальная"));
    local_->setObjectName(QStringLiteral("rbLocal"));
    network_ = new QRadioButton(QStringLiteral("Сетевая"));
    network_->setObjectName(QStringLiteral("rbNetwork"));
    // The two buttons share a parent and so exclude each other; one is checked before load() sets
    // the stored choice.
    local_->setChecked(true);
    v->addWidget(local_);
    v->addWidget(network_);
    g->addWidget(version);

    ipadr_ = new QLineEdit;
    ipadr_->setObjectName(QStringLiteral("edtIpadr"));
    ipadr_->setAlignment(Qt::AlignCenter);
    g->addWidget(captioned(QStringLiteral("IP адрес сервера"), ipadr_));
    g->addWidget(note(QStringLiteral("Для локальной версии: 127.0.0.1")));

    basePath_ = new QLineEdit;
    basePath_->setObjectName(QStringLiteral("edtBasePath"));
    g->addWidget(captioned(QStringLiteral("Путь к файлу БД на сервере "), basePath_, 420));
    g->addWidget(
        note(QStringLiteral("Для локальной версии (если файл в папке с программой)\n"
                            "напишите LocalPath или путь до файла на локальном ПК")));
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// openSettings receives the form as the widgets show it now. On failure the outcome is reported,
// false is returned and no widget is touched.
bool TSettings::load() {
    const Result<SettingsForm> opened = openSettings(session_, form());
    if (!opened) {
        opened.outcome.report(session_.prompter);
        return false;
    }
    loaded_ = *opened;
    const SettingsForm* form = &loaded_;
    nump_->setValue(form->nump);
    valuta_->setCurrentIndex(form->valuta);
    for (size_t i = 0; i < services_.size(); ++i)
        services_[i]->setChecked(form->services[i]);
    // Length and width first: they recompute the area, which is then set as stored.
    sdlin_->setText(form->sdlin);
    sshir_->setText(form->sshir);
    svys_->setText(form->svys);
    // Setting the stored area last overwrites the value recomputed from the length and width just
    // above.
    splos_->setText(form->splos);
    vznosm_->setText(form->vznosm);
    vznosp_->setText(form->vznosp);
    // Called explicitly because setText with a text equal to the current one emits nothing, so
    // otherwise the labels could keep their state from the previous opening.
    onAreaChanged();
    (form->network ? network_ : local_)->setChecked(true);
    ipadr_->setText(form->ipadr);
    basePath_->setText(form->basePath);
    // Each opening starts on "Общие", whichever tab was left open before.
    tabs_->setCurrentIndex(0);
    return true;
}

// When load() fails the dialog is never shown, and done() is never reached, so closed() has to be
// emitted here.
int TSettings::exec() {
    if (!load()) {
        emit closed();
        return Rejected;
    }
    return QDialog::exec();
}

// Accept, reject, Escape and closing the window all end in done(), so closed() follows each of
// them after the base class has hidden the dialog.
void TSettings::done(int result) {
    QDialog::done(result);
    emit closed();
}

// Starts from loaded_, so the result carries every stored field and replaces only those the
// widgets edit.
SettingsForm TSettings::form() const {
    SettingsForm f = loaded_;
    f.nump = nump_->value();
    f.valuta = valuta_->currentIndex();
    for (size_t i = 0; i < services_.size(); ++i)
        f.services[i] = services_[i]->isChecked();
    f.sdlin = sdlin_->text();
    f.sshir = sshir_->text();
    f.svys = svys_->text();
    f.splos = splos_->text();
    f.vznosm = vznosm_->text();
    f.vznosp = vznosp_->text();
    f.network = network_->isChecked();
    f.ipadr = ipadr_->text();
    f.basePath = basePath_->text();
    return f;
}

// The recomputed text goes into splos_, whose textChanged already runs onAreaChanged whenever the
// text differs.
void TSettings::onSizeChanged() {
    splos_->setText(standardAreaText(sdlin_->text(), sshir_->text()));
    // setText of an equal text emits nothing; the warning follows the new sizes anyway.
    onAreaChanged();
}

// Show displays only the warning, Hide clears both, Unreadable displays both, and Keep leaves both
// labels exactly as they are.
void TSettings::onAreaChanged() {
    switch (checkStandardArea(sdlin_->text(), sshir_->text(), splos_->text())) {
        case AreaCheck::Show:
            areaWarning_->setVisible(true);
            areaNote_->setVisible(false);
            break;
        case AreaCheck::Hide:
            areaWarning_->setVisible(false);
            areaNote_->setVisible(false);
            break;
        case AreaCheck::Keep:
            break;
        case AreaCheck::Unreadable:
            areaWarning_->setVisible(true);
            areaNote_->setVisible(true);
            break;
    }
}

// On a refusal the outcome is reported and then handed to focusRefusedInput with this dialog.
// accept() runs only after a successful save.
void TSettings::onAccept() {
    const SettingsSave result = saveSettings(session_, form());
    if (!result.saved()) {
        result.outcome.report(session_.prompter);
        focusRefusedInput(this, result.outcome);
        return;  // the dialog stays open
    }
    accept();
}
