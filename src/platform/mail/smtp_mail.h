// Sending one e-mail over SMTP with libcurl: a MIME message (a UTF-8 text
// body and attachments in Base64) handed to the server, with implicit TLS,
// STARTTLS required, or STARTTLS whenever the server offers it; the server's
// certificate and host name always verified; AUTH when a user is given, and
// then only over TLS (a server without it is an error before any AUTH);
// every message dated and with its own Message-ID. The password is never
// logged. Control characters in an address, a name or an attachment's name,
// and an address that is not a plain one (EnderecoValido), are refused
// before anything is sent.
//
//   TSmtpConta conta{"smtp.example.com", 587, "loja@example.com", senha};
//   conta.TLS = true;                                  // STARTTLS required
//   TSmtpMensagem m{"loja@example.com", "BOM PRECO", {"cliente@example.com"}, "NF-e", "Segue a nota."};
//   m.anexos.push_back({"3524...-nfe.xml", xmlBytes});
//   EnviarSmtp(conta, m);                              // ESmtpError with the server's answer
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class QDateTime;

// The bound of one attempt whose time-out is 0.
inline constexpr int kTimeOutSmtpPadrao = 30000;

struct TSmtpConta {
    QString Host;
    int Port = 25;
    QString Username;      // AUTH with Password when not empty
    QString Password;
    bool SSL = false;      // implicit TLS from the first byte (smtps)
    bool TLS = false;      // STARTTLS required; else used whenever the server offers it (required with a user)
    QString ArquivoCA;     // a PEM file trusted besides the system's store; may be empty
    int Tentativas = 3;    // attempts before the last error is raised
    int TimeOutMs = kTimeOutSmtpPadrao; // the whole send, each attempt; 0: the default
};

struct TSmtpAnexo {
    QString nome;          // the file name the recipient sees
    QByteArray dados;
};

struct TSmtpMensagem {
    QString From;          // the sender's address
    QString FromName;
    QStringList To;
    QString Subject;
    QString Body;          // plain text, sent in UTF-8
    std::vector<TSmtpAnexo> anexos;
    QStringList CC;
    QStringList ReplyTo;
};

class ESmtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends the message; raises ESmtpError with curl's and the server's reason
// after the last failed attempt, or at once for a message without recipient,
// with a control character in an address, a name or an attachment's name,
// or with an address that is not plain (the message names the field).
void EnviarSmtp(const TSmtpConta &conta, const TSmtpMensagem &m);

// A plain address "local@domain": one "@" with text on both sides, and no
// blank, control character or any of <>()[]\,;:" (which would end the
// address, or add to it, in a command or a header line).
bool EnderecoValido(const QString &endereco);

// "=?UTF-8?B?...?=" for a text that is not plain ASCII, else the text.
QByteArray CabecalhoCodificado(const QString &texto);

// The Date: header's value, "Wed, 16 Dec 2026 21:05:09 -0300": English
// names and the clock's offset from UTC, whatever the locale.
QByteArray DataDoCabecalho(const QDateTime &quando);
// A new Message-ID: header value, "<unique@domain of the sender>".
QByteArray NovoMessageId(const QString &remetente);
