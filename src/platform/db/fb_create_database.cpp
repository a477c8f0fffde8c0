// Database creation through the Firebird client: the settings travel in the
// parameter block, never inside a statement's text.
#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"

#include <ibase.h>

#include <QByteArray>

namespace {

// Appends one entry of the parameter block: the tag, one length byte, then the bytes. "UTF8"
// becomes the tag, 4 and four letters. The length has a single byte, so a value over 255 bytes,
// counted after UTF-8 encoding, is refused.
void AddDpbText(QByteArray &dpb, char tag, const QByteArray &value)
{
    if (value.size() > 255)
        throw EZSQLException(QStringLiteral("Database parameter too long"));
    dpb.append(tag);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

QString StatusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *p = status;
    // Each call writes one message and moves p to the next; 0 ends the list. The messages are
    // joined by line breaks.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty())
            text += u'\n';
        text += QString::fromUtf8(buffer);
    }
    return text;
}

} // namespace

void TZConnection::CreateDatabase() const
{
    QByteArray dpb;
    // The version byte must come first in the block, before any entry.
    dpb.append(static_cast<char>(isc_dpb_version1));
    AddDpbText(dpb, isc_dpb_user_name, User.toUtf8());
    if (!Password.isEmpty())
        AddDpbText(dpb, isc_dpb_password, Password.toUtf8());
    AddDpbText(dpb, isc_dpb_set_db_charset, QByteArrayLiteral("UTF8"));
    AddDpbText(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    dpb.append(static_cast<char>(isc_dpb_sql_dialect));
    dpb.append(char(4));
    // The dialect is a number of four bytes, lowest byte first: 3, 0, 0, 0.
    dpb.append(char(3)).append(char(0)).append(char(0)).append(char(0));

    const QByteArray name = AttachName().toUtf8();
    ISC_STATUS_ARRAY status{};
    // The client library expects a zero handle on entry and fills it in on success.
    isc_db_handle handle = 0;
    if (isc_create_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                            static_cast<short>(dpb.size()), dpb.constData(), 0)) {
        throw EZSQLException(StatusText(status));
    }
    isc_detach_database(status, &handle);
}
