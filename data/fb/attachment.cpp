#include "data/fb/attachment.h"
#include "data/fb/fb_api.h"
#include "data/fb/transaction.h"

using namespace Firebird;

namespace fb {
namespace {

// Owns an XPB builder for the length of one call.
struct Xpb {
    IXpbBuilder* b;
    explicit Xpb(unsigned kind) {
        b = detail::call([&](ThrowStatusWrapper* s) {
            return detail::util()->getXpbBuilder(s, kind, nullptr, 0);
        });
    }
    ~Xpb() { b->dispose(); }
    void str(unsigned char tag, const QString& v) {
        const QByteArray bytes = v.toUtf8();
        detail::call([&](ThrowStatusWrapper* s) { b->insertString(s, tag, bytes.constData()); });
    }
    void num(unsigned char tag, int v) {
        detail::call([&](ThrowStatusWrapper* s) { b->insertInt(s, tag, v); });
    }
    unsigned length() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBufferLength(s); });
    }
    const unsigned char* buffer() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBuffer(s); });
    }
};

void fillCommon(Xpb& dpb, const ConnectionParams& p) {
    dpb.str(isc_dpb_user_name, p.user);
    dpb.str(isc_dpb_password, p.password);
    dpb.str(isc_dpb_lc_ctype, p.charset);
    // Names and messages travel as UTF-8 whatever the client machine's code page.
    dpb.num(isc_dpb_utf8_filename, 1);
    if (p.forcedWrites)
        dpb.num(isc_dpb_force_write, *p.forcedWrites ? 1 : 0);
}

}  // namespace

Attachment::Attachment(IAttachment* att, QString name) : att_(att), name_(std::move(name)) {}

Attachment::~Attachment() {
    try {
        detail::call([&](ThrowStatusWrapper* s) { att_->detach(s); });
    } catch (const DbError&) {
        att_->release();  // connection already gone: free the handle only
    }
}

std::unique_ptr<Attachment> Attachment::open(const ConnectionParams& params, bool createNew,
                                             int pageSize) {
    Xpb dpb(IXpbBuilder::DPB);
    fillCommon(dpb, params);
    if (createNew) {
        dpb.num(isc_dpb_page_size, pageSize);
        dpb.num(isc_dpb_sql_dialect, 3);
        dpb.str(isc_dpb_set_db_charset, QStringLiteral("WIN1251"));
    }
    const QByteArray name = params.database.toUtf8();
    IProvider* prov = detail::master()->getDispatcher();
    struct Release {
        IProvider* p;
        ~Release() { p->release(); }
    } guard{prov};
    IAttachment* att = detail::call(
        [&](ThrowStatusWrapper* s) {
            return createNew
                       ? prov->createDatabase(s, name.constData(), dpb.length(), dpb.buffer())
                       : prov->attachDatabase(s, name.constData(), dpb.length(), dpb.buffer());
        },
        ErrorKind::ConnectFailed);
    return std::unique_ptr<Attachment>(new Attachment(att, params.database));
}

std::unique_ptr<Attachment> Attachment::connect(const ConnectionParams& params) {
    return open(params, false, 0);
}

std::unique_ptr<Attachment> Attachment::create(const ConnectionParams& params, int pageSize) {
    return open(params, true, pageSize);
}

void Attachment::executeImmediate(const QString& sql) {
    Transaction tx(*this);
    const QByteArray text = sql.toUtf8();
    detail::call([&](ThrowStatusWrapper* s) {
        att_->execute(s, tx.raw(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tx.commit();
}

}  // namespace fb
