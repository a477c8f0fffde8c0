// TFisMail: the e-mail component a document component links to (MAIL): the
// parts of one message (recipients, subject, body with a plain-text
// alternative, attachments, copies, reply-to addresses) and Send. The SMTP
// sending itself belongs to a descendant; this base refuses it.
//
//   mail.Clear();
//   mail.AddAddress("cliente@example.com");
//   mail.Subject = "NFC-e";
//   mail.AddAttachment(xmlBytes, "3521...-nfe.xml");
//   mail.Send();
#pragma once

#include "fiscal/core/fis_component.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

enum TMailAttachmentDisposition { adAttachment, adInline };

struct TMailAddress {
    QString Address;
    QString Name;
};

struct TMailAttachment {
    QString FileName;  // the file to attach when Data is empty
    QByteArray Data;
    QString Description;
    TMailAttachmentDisposition Disposition = adAttachment;
};

class TFisMail : public TComponent {
public:
    explicit TFisMail(TComponent *AOwner) : TComponent(AOwner) {}
    // Its removal notices still show its class.
    ~TFisMail() override { Destroying(); }

    virtual QString ClassName() const { return QStringLiteral("TFisMail"); }

    // Forgets the message: addresses, subject, bodies and attachments.
    void Clear();
    void AddAddress(const QString &address, const QString &name = QString());
    void AddCC(const QString &address, const QString &name = QString());
    void AddReplyTo(const QString &address, const QString &name = QString());
    void ClearAttachments() { FAttachments.clear(); }
    void AddAttachment(const QByteArray &data, const QString &description,
                       TMailAttachmentDisposition disposition = adAttachment);
    void AddAttachment(const QString &fileName, const QString &description = QString());

    QString Subject;
    QStringList Body;
    QString AltBody;

    const std::vector<TMailAddress> &Addresses() const { return FAddresses; }
    const std::vector<TMailAddress> &CC() const { return FCC; }
    const std::vector<TMailAddress> &ReplyTo() const { return FReplyTo; }
    const std::vector<TMailAttachment> &Attachments() const { return FAttachments; }

    // Sends the message; the base raises "\"Send\" não implementado em: " + class.
    virtual void Send();

private:
    std::vector<TMailAddress> FAddresses;
    std::vector<TMailAddress> FCC;
    std::vector<TMailAddress> FReplyTo;
    std::vector<TMailAttachment> FAttachments;
};
