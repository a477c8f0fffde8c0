// TFisMailSmtp: the mail component that sends: TFisMail's message over SMTP
// through platform/mail, with the component's settings (server, user, sender,
// implicit TLS or STARTTLS, attempts). STARTTLS is taken whenever the server
// offers it and the server's certificate is always verified, so that the
// password never goes in clear over a server that can protect it.
//
//   TFisMailSmtp mail(nullptr);
//   mail.Host = "smtp.example.com";  mail.Port = "587";
//   mail.Username = mail.From = "loja@example.com";  mail.Password = senha;
//   mail.SetTLS(true);
//   fisNFe.SetMAIL(&mail);   // the documents' EnviarEmail now send
#pragma once

#include "dfe/fis_mail.h"

class TFisMailSmtp : public TFisMail {
public:
    explicit TFisMailSmtp(TComponent *AOwner) : TFisMail(AOwner) {}
    ~TFisMailSmtp() override { Destroying(); }

    QString ClassName() const override { return QStringLiteral("TFisMailSmtp"); }

    QString Host = QStringLiteral("127.0.0.1");
    QString Port = QStringLiteral("25");
    QString Username;
    QString Password;
    QString From;
    QString FromName;
    int Attempts = 3;
    QString DefaultCharset = QStringLiteral("UTF-8");  // the only one sent
    // A PEM file trusted besides the system's store (the program's CA bundle).
    QString ArquivoCA;

    bool SSL() const { return FSSL; }
    bool TLS() const { return FTLS; }
    // Implicit TLS from the first byte.
    void SetSSL(bool v) { FSSL = v; }
    // STARTTLS required (without it, still taken whenever offered).
    void SetTLS(bool v) { FTLS = v; }

    // Sends the message; EFisDFeException with the server's reason. A port
    // that is no number is an error too.
    void Send() override;

private:
    bool FSSL = false;
    bool FTLS = false;
};
