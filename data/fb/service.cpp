#include "data/fb/service.h"
#include "data/fb/fb_api.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include "data/progress.h"

using namespace Firebird;

namespace fb {
namespace {

// Owns a parameter block builder for the length of one call.
struct Spb {
    IXpbBuilder* b;
    explicit Spb(unsigned kind) {
        b = detail::call([&](ThrowStatusWrapper* s) {
            return detail::util()->getXpbBuilder(s, kind, nullptr, 0);
        });
    }
    ~Spb() { b->dispose(); }
    void tag(unsigned char t) {
        detail::call([&](ThrowStatusWrapper* s) { b->insertTag(s, t); });
    }
    void str(unsigned char t, const QString& v) {
        const QByteArray bytes = v.toUtf8();
        detail::call([&](ThrowStatusWrapper* s) { b->insertString(s, t, bytes.constData()); });
    }
    void num(unsigned char t, int v) {
        detail::call([&](ThrowStatusWrapper* s) { b->insertInt(s, t, v); });
    }
    unsigned length() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBufferLength(s); });
    }
    const unsigned char* buffer() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBuffer(s); });
    }
};

// One attachment to a service manager; detached when it goes.
class ServiceAttachment {
  public:
    explicit ServiceAttachment(const ConnectionParams& params) {
        const QString server = serverOf(params.database);
        const QByteArray name = (server.isEmpty() ? QStringLiteral("service_mgr")
                                                  : server + QStringLiteral(":service_mgr"))
                                    .toUtf8();
        Spb spb(IXpbBuilder::SPB_ATTACH);
        spb.str(isc_spb_user_name, params.user);
        spb.str(isc_spb_password, params.password);
        // A file that keeps its own users (databases.conf) is the one to log in against.
        spb.str(isc_spb_expected_db, fileOf(params.database));
        IProvider* prov = detail::master()->getDispatcher();
        struct Release {
            IProvider* p;
            ~Release() { p->release(); }
        } guard{prov};
        svc_ = detail::call(
            [&](ThrowStatusWrapper* s) {
                return prov->attachServiceManager(s, name.constData(), spb.length(), spb.buffer());
            },
            ErrorKind::ConnectFailed);
    }
    ~ServiceAttachment() {
        try {
            detail::call([&](ThrowStatusWrapper* s) { svc_->detach(s); });
        } catch (const DbError&) {
            svc_->release();
        }
    }
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;

    // Starts the action and reads its output until it ends; a failure of the action
    // comes back from the engine as the error of a query. Every line of output is a step
    // for progress, and is kept in lines when given.
    void run(Spb& action, Progress* progress, QStringList* lines = nullptr) {
        detail::call(
            [&](ThrowStatusWrapper* s) { svc_->start(s, action.length(), action.buffer()); });
        const unsigned char items[] = {isc_info_svc_line};
        int count = 0;
        if (progress)
            progress->setTotal(0);
        for (;;) {
            unsigned char buf[4096] = {};
            detail::call([&](ThrowStatusWrapper* s) {
                svc_->query(s, 0, nullptr, sizeof items, items, sizeof buf, buf);
            });
            QByteArray line;
            if (!nextOutput(buf, sizeof buf, line))
                return;
            if (lines && !line.trimmed().isEmpty())
                *lines << QString::fromLocal8Bit(line).trimmed();
            if (progress)
                progress->setDone(++count);
        }
    }

  private:
    // True while the service still writes lines (line gets the one this answer carries,
    // if any): an empty line means it has finished.
    static bool nextOutput(const unsigned char* buf, size_t size, QByteArray& line) {
        size_t pos = 0;
        while (pos < size && buf[pos] != isc_info_end) {
            const unsigned char item = buf[pos++];
            if (item == isc_info_truncated || item == isc_info_svc_timeout)
                return true;
            if (pos + 2 > size)
                return false;
            const unsigned len = unsigned(buf[pos]) | (unsigned(buf[pos + 1]) << 8);
            pos += 2;
            if (item == isc_info_svc_line) {
                line = QByteArray(reinterpret_cast<const char*>(buf + pos),
                                  int(std::min<size_t>(len, size - pos)));
                return len > 0;
            }
            pos += len;
        }
        return false;
    }

    IService* svc_ = nullptr;
};

}  // namespace

QString serverOf(const QString& databaseName) {
    const qsizetype colon = databaseName.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive, not a host of one letter.
    if (colon <= 1)
        return {};
    return databaseName.left(colon);
}

QString fileOf(const QString& databaseName) {
    const QString server = serverOf(databaseName);
    return server.isEmpty() ? databaseName : databaseName.mid(server.size() + 1);
}

void backupDatabase(const ConnectionParams& params, const QString& backupFile, Progress* progress) {
    ServiceAttachment svc(params);
    Spb action(IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_backup);
    action.str(isc_spb_dbname, fileOf(params.database));
    action.str(isc_spb_bkp_file, backupFile);
    if (progress)
        action.tag(isc_spb_verbose);
    svc.run(action, progress);
}

void restoreDatabase(const ConnectionParams& params, const QString& backupFile,
                     Progress* progress) {
    ServiceAttachment svc(params);
    Spb action(IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_restore);
    action.str(isc_spb_bkp_file, backupFile);
    action.str(isc_spb_dbname, fileOf(params.database));
    action.num(isc_spb_options, isc_spb_res_create);
    if (progress)
        action.tag(isc_spb_verbose);
    svc.run(action, progress);
}

QStringList validateDatabase(const ConnectionParams& params) {
    // The engine ends a validation that found faults with an error whose first message is
    // gfix's "Summary of validation errors" and the rest its counts of faults by kind.
    constexpr long kValidationSummary = 335740952;
    ServiceAttachment svc(params);
    Spb action(IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_repair);
    action.str(isc_spb_dbname, fileOf(params.database));
    action.num(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    QStringList report;
    try {
        svc.run(action, nullptr, &report);
    } catch (const DbError& e) {
        if (!e.hasCode(kValidationSummary))
            throw;  // it could not run: no access, the file missing or held elsewhere
        // The message's lines after the first start with "-".
        for (QString line : e.message().split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'-'))
                line.remove(0, 1);
            report << line.simplified();
        }
    }
    return report;
}

}  // namespace fb
