/*
 * Sends a message by copying the component's settings and parts into the two structures EnviarSmtp
 * takes. The port is checked and every attached file read before that call, so a bad port or
 * missing file stops the message before it is handed over.
 */
#include "dfe/fis_mail_smtp.h"

#include "fiscal/xml/dfe_exception.h"
#include "platform/mail/smtp_mail.h"

#include <QFile>
#include <QFileInfo>

void TFisMailSmtp::Send()
{
    TSmtpConta conta;
    conta.Host = Host;
    bool ok = false;
    conta.Port = Port.trimmed().toInt(&ok);
    // Spaces around the number are accepted; empty text, "abc", "0" and "65536" are refused.
    if (!ok || conta.Port <= 0 || conta.Port > 65535)
        throw EFisDFeException(QStringLiteral("Porta SMTP inválida: \"%1\"").arg(Port));
    conta.Username = Username;
    conta.Password = Password;
    conta.SSL = FSSL;
    conta.TLS = FTLS;
    conta.ArquivoCA = ArquivoCA;
    conta.Tentativas = Attempts;

    TSmtpMensagem m;
    m.From = From;
    m.FromName = FromName;
    for (const TMailAddress &a : Addresses())
        m.To << a.Address;
    for (const TMailAddress &a : CC())
        m.CC << a.Address;
    for (const TMailAddress &a : ReplyTo())
        m.ReplyTo << a.Address;
    m.Subject = Subject;
    m.Body = Body.join(QStringLiteral("\r\n"));
    for (const TMailAttachment &a : Attachments()) {
        // Bytes win over a file name. An entry with neither goes out as an empty attachment under
        // its description.
        if (!a.Data.isEmpty() || a.FileName.isEmpty()) {
            m.anexos.push_back({a.Description, a.Data});
            continue;
        }
        QFile f(a.FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EFisDFeException(QStringLiteral("Anexo não encontrado: ") + a.FileName);
        // Only the last part of the path is passed on: "/tmp/danfe.pdf" becomes "danfe.pdf".
        m.anexos.push_back({QFileInfo(a.FileName).fileName(), f.readAll()});
    }
    try {
        EnviarSmtp(conta, m);
    } catch (const ESmtpError &e) {
        // Translated so that callers meet the same exception type as for the errors above.
        throw EFisDFeException(QString::fromUtf8(e.what()));
    }
}
