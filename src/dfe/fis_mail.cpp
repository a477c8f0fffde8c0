/*
 * Gathers the parts of one e-mail in lists and fields and leaves the sending to a descendant. The
 * Add methods only append, without looking for duplicates, so a component used again needs Clear
 * first or the earlier recipients and attachments go along.
 */
#include "dfe/fis_mail.h"

#include "fiscal/xml/dfe_exception.h"

// Touches the message alone: settings a descendant holds, such as its server, survive.
void TFisMail::Clear()
{
    FAddresses.clear();
    FCC.clear();
    FReplyTo.clear();
    FAttachments.clear();
    Subject.clear();
    Body.clear();
    AltBody.clear();
}

void TFisMail::AddAddress(const QString &address, const QString &name)
{
    FAddresses.push_back({address, name});
}

void TFisMail::AddCC(const QString &address, const QString &name)
{
    FCC.push_back({address, name});
}

void TFisMail::AddReplyTo(const QString &address, const QString &name)
{
    FReplyTo.push_back({address, name});
}

void TFisMail::AddAttachment(const QByteArray &data, const QString &description,
                             TMailAttachmentDisposition disposition)
{
    FAttachments.push_back({QString(), data, description, disposition});
}

void TFisMail::AddAttachment(const QString &fileName, const QString &description)
{
    // Data stays empty, which tells the sender to take the content from the file.
    FAttachments.push_back({fileName, QByteArray(), description, adAttachment});
}

void TFisMail::Send()
{
    // ClassName is virtual, so a descendant that overrides it is the one named.
    throw EFisDFeException(QStringLiteral("\"Send\" não implementado em: ") + ClassName());
}
