/*
 * Loads the settings row and the connection file into a SettingsForm, and saves them back.
 * openSettings re-reads the row and fills the form, keeping the previous connection fields when
 * there is no file. The two area helpers compute and check the standard area as the user types.
 * saveSettings checks the rights and every edit before touching the database. It then updates SETT
 * in one unit of work, waiting out lock conflicts, and writes the connection file last, so the row
 * can be saved even when the file cannot.
 */
#include "admin/program_settings.h"

#include "core/bad_input.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/config/connection_file.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/row_lock.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

// The index order must match sizeTexts, the texts array in openSettings and kSizeCaptions,
// position by position.
const char* const kSizeColumns[] = {"SDLIN", "SSHIR", "SVYS", "SPLOS", "VZNOSM", "VZNOSP"};
// The captions of the same six edits, which a refusal names.
const char* const kSizeCaptions[] = {"Длина",
                                     "Ширина",
                                     "Высота",
                                     "Площадь застройки стандартного гаража",
                                     "Размер взноса за м2",
                                     "Размер взноса за станд-ю площадь"};

// The pointers point into f and are valid only while f lives.
std::array<const QString*, 6> sizeTexts(const SettingsForm& f) {
    return {&f.sdlin, &f.sshir, &f.svys, &f.splos, &f.vznosm, &f.vznosp};
}

Outcome badValues(const QString& why = {}) {
    QString text = QString::fromUtf8(kBadSettingsMessage);
    if (!why.isEmpty())
        text += QStringLiteral("\n\n") + why;
    return Outcome::information(text);
}

}  // namespace

Result<SettingsForm> openSettings(Session& session, const SettingsForm& previous) {
    // The row is re-read first, so values saved by another copy since the last read are shown.
    const Outcome read = guarded([&] { session.tdm.reopenSett(); });
    if (read.hasMessage())
        return Result<SettingsForm>::failed(read);
    const QVariantMap& row = session.tdm.sett();

    // The form starts from previous, so the connection fields keep their old values when the file
    // is missing.
    SettingsForm form = previous;
    form.nump = row.value(QStringLiteral("NUMP")).toInt();
    // saveSettings compares against this value to decide whether NUMP is written.
    form.loadedNump = form.nump;
    form.valuta = row.value(QStringLiteral("VALUTA")).toInt();
    for (size_t i = 0; i < form.services.size(); ++i)
        form.services[i] = row.value(QLatin1String(kServiceFlags[i])).toInt() == 1;
    QString* const texts[] = {&form.sdlin, &form.sshir,  &form.svys,
                              &form.splos, &form.vznosm, &form.vznosp};
    for (int i = 0; i < 6; ++i)
        *texts[i] = decimalText(row.value(QLatin1String(kSizeColumns[i])));

    if (const auto lines = readConnectionLines(session.trueCurrentDir)) {
        // Missing lines read as empty. For example, a four-line file gives an empty address and
        // base path. Index 3 is the fourth line.
        const auto line = [&](int n) { return n < lines->size() ? lines->at(n) : QString(); };
        // The match ignores case and surrounding spaces: " Server " means network, and anything
        // else means local.
        form.network = line(3).trimmed().toLower() == QLatin1String("server");
        form.ipadr = line(4);
        form.basePath = line(5);
    }
    return Result<SettingsForm>::of(form);
}

// For example, a length of 6 and a width of 3.5 give decimalText(21).
QString standardAreaText(const QString& length, const QString& width) {
    double l = 0, w = 0;
    if (!readDecimal(length, l) || !readDecimal(width, w))
        return QStringLiteral("0");
    return decimalText(l * w);
}

// Exact floating-point equality: 6, 3 and 18 give Hide; 6, 3 and 18.5 give Show.
AreaCheck checkStandardArea(const QString& length, const QString& width, const QString& area) {
    if (length.isEmpty() || width.isEmpty() || area.isEmpty())
        return AreaCheck::Keep;
    double l = 0, w = 0, a = 0;
    if (!readDecimal(length, l) || !readDecimal(width, w) || !readDecimal(area, a))
        return AreaCheck::Unreadable;
    return a == l * w ? AreaCheck::Hide : AreaCheck::Show;
}

// The order is: rights, the payment number's range, the six decimals, the flags, then NUMP. Any
// refusal returns before the database is touched.
SettingsSave saveSettings(Session& session, const SettingsForm& form) {
    SettingsSave result;
    result.outcome = checkRight(session.prv, Right::NAS, kLevelEdit);
    if (result.outcome.hasMessage())
        return result;

    QVariantMap values{{QStringLiteral("VALUTA"), form.valuta}};
    // For example, 0 and 1000001 are refused, while 1 and 1000000 pass.
    if (form.nump < kNumpMin || form.nump > kNumpMax) {
        result.outcome = refusedInput(QString::fromUtf8(kBadSettingsMessage),
                                      QStringLiteral("Следующий номер платежа"));
        return result;
    }
    const auto texts = sizeTexts(form);
    for (int i = 0; i < 6; ++i) {
        double v = 0;
        // Only the first unreadable edit, in column order, is named in the refusal.
        if (!readDecimal(*texts[size_t(i)], v)) {
            result.outcome = refusedInput(QString::fromUtf8(kBadSettingsMessage),
                                          QString::fromUtf8(kSizeCaptions[i]));
            return result;
        }
        values.insert(QLatin1String(kSizeColumns[i]), v);
    }
    for (size_t i = 0; i < form.services.size(); ++i)
        values.insert(QLatin1String(kServiceFlags[i]), form.services[i] ? 1 : 0);
    // Another copy may have taken payments since the dialog opened: the number they
    // reached stays unless the person typed a new one.
    if (form.nump != form.loadedNump)
        values.insert(QStringLiteral("NUMP"), form.nump);

    // This builds "KEY=:KEY" pairs from the map's sorted keys, such as "CHV_ACT=:CHV_ACT,
    // E_ACT=:E_ACT, …". Every key comes from the fixed column lists, never from typed text.
    QString sql;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sql += (sql.isEmpty() ? QString() : QStringLiteral(", ")) + it.key() +
               QStringLiteral("=:") + it.key();
    const Outcome failed = guarded([&] {
        session.tdm.unitOfWork([&](UnitOfWork& uow) {
            // Every payment holds this row for a moment while it takes its running number:
            // the save waits its turn instead of failing.
            waitOutLockConflict([&] {
                uow.exec(QStringLiteral("update SETT set ") + sql + QStringLiteral(" where KOD=1"),
                         values);
            });
        });
        // Re-reading the row here keeps the data module's copy in step with what was just saved.
        session.tdm.reopenSett();
    });
    if (failed.hasMessage()) {
        result.outcome = failed;
        return result;
    }
    // The flag is set before the file is written, so the caller knows the row stands even if
    // writing the file fails.
    result.rowSaved = true;

    // The mode is written as the word "server" or "local"; the address and path are trimmed.
    const QString fileError = writeConnectionFile(
        session.trueCurrentDir, form.network ? QStringLiteral("server") : QStringLiteral("local"),
        form.ipadr.trimmed(), form.basePath.trimmed());
    if (!fileError.isEmpty())
        result.outcome = badValues(fileError);
    return result;
}
