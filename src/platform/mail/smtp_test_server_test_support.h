// Test helper: a local SMTP server on 127.0.0.1 (Python's aiosmtpd) that
// requires STARTTLS and then AUTH with one user and password, with a
// self-signed certificate for 127.0.0.1 made by openssl; or, without TLS,
// one that offers AUTH in the clear. Every message it accepts is kept (the
// envelope and the message bytes), and every connection and command name
// is logged. Start each once per test program (Compartilhado(),
// SemTls()). Only the tests include it.
//
//   SmtpTest::Servidor srv = ...;  conta.Port = srv.Porta();  conta.ArquivoCA = srv.CaFile();
//   EnviarSmtp(conta, m);
//   srv.Recebidas().back().para;   // {"cliente@example.com"}
#pragma once

#include "testing/own_descriptors.h"
#include "testing/temp_dir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

#ifndef VNF_PYTHON3
#define VNF_PYTHON3 "/usr/bin/python3"
#endif

namespace SmtpTest {

inline const char *kScript = R"(
import asyncio, functools, json, os, ssl, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
pasta, cert, chave, usuario, senha, modo = sys.argv[1:7]
def registra(linha):
    with open(os.path.join(pasta, 'comandos.log'), 'a') as f:
        f.write(linha + '\n')
class Registrado(SMTP):
    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        for nome, metodo in list(self._smtp_methods.items()):
            self._smtp_methods[nome] = Registrado.envolve(nome, metodo)
    @staticmethod
    def envolve(nome, metodo):
        @functools.wraps(metodo)
        async def f(arg):
            registra(nome)
            return await metodo(arg)
        return f
    def connection_made(self, transport):
        registra('CONEXAO')
        super().connection_made(transport)
class Guarda:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(pasta) if f.endswith('.json')])
        base = os.path.join(pasta, '%03d' % n)
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content)
        with open(base + '.tmp', 'w') as f:
            json.dump({'de': envelope.mail_from, 'para': envelope.rcpt_tos}, f)
        os.rename(base + '.tmp', base + '.json')
        return '250 OK'
def autentica(server, session, envelope, mechanism, dados):
    ok = isinstance(dados, LoginPassword) and dados.login == usuario.encode() and dados.password == senha.encode()
    return AuthResult(success=ok)
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, chave)
loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
if modo == 'starttls':
    fabrica = lambda: Registrado(Guarda(), tls_context=ctx, require_starttls=True, authenticator=autentica,
                                 auth_required=True, auth_require_tls=True, loop=loop)
else:
    fabrica = lambda: Registrado(Guarda(), authenticator=autentica, auth_required=False, auth_require_tls=False,
                                 loop=loop)
srv = loop.run_until_complete(loop.create_server(fabrica, host='127.0.0.1', port=0))
print(srv.sockets[0].getsockname()[1], flush=True)
loop.run_forever()
)";

struct Recebida {
    QString de;
    QStringList para;
    QByteArray mensagem;  // as the server received it
};

class Servidor {
public:
    // Without `starttls` the server offers neither STARTTLS nor any TLS.
    Servidor(const QString &usuario, const QString &senha, bool starttls = true)
        : FPasta(vnftest::TempDir(QStringLiteral("smtp_%1_%2").arg(QCoreApplication::applicationPid()).arg(starttls)))
    {
        QDir(FPasta).removeRecursively();
        QDir().mkpath(FPasta + QStringLiteral("/recebidas"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), Chave(),
                       QStringLiteral("-out"), CaFile()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl req: " + openssl.readAllStandardError().toStdString());
        QFile script(FPasta + QStringLiteral("/servidor.py"));
        script.open(QIODevice::WriteOnly);
        script.write(kScript);
        script.close();
        vnftest::SemDescritoresHerdados(FProcesso);
        FProcesso.start(QStringLiteral(VNF_PYTHON3),
                        {script.fileName(), FPasta + QStringLiteral("/recebidas"), CaFile(), Chave(), usuario, senha,
                         starttls ? QStringLiteral("starttls") : QStringLiteral("aberto")});
        while (!FProcesso.canReadLine())
            if (!FProcesso.waitForReadyRead(30000))
                throw std::runtime_error("aiosmtpd: " + FProcesso.readAllStandardError().toStdString());
        FPorta = FProcesso.readLine().trimmed().toInt();
    }
    ~Servidor()
    {
        FProcesso.kill();
        FProcesso.waitForFinished(10000);
    }
    Servidor(const Servidor &) = delete;
    Servidor &operator=(const Servidor &) = delete;

    int Porta() const { return FPorta; }
    // The server's certificate, its own CA.
    QString CaFile() const { return FPasta + QStringLiteral("/servidor.pem"); }
    // The connections ("CONEXAO") and command names received so far, one a line.
    QByteArray Comandos() const
    {
        QFile f(FPasta + QStringLiteral("/recebidas/comandos.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<Recebida> Recebidas() const
    {
        std::vector<Recebida> r;
        const QDir d(FPasta + QStringLiteral("/recebidas"));
        for (const QString &json : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile fj(d.filePath(json));
            fj.open(QIODevice::ReadOnly);
            const QJsonObject o = QJsonDocument::fromJson(fj.readAll()).object();
            QFile fe(d.filePath(QString(json).replace(QStringLiteral(".json"), QStringLiteral(".eml"))));
            fe.open(QIODevice::ReadOnly);
            Recebida m{o.value(QStringLiteral("de")).toString(), {}, fe.readAll()};
            for (const QJsonValue &v : o.value(QStringLiteral("para")).toArray())
                m.para << v.toString();
            r.push_back(std::move(m));
        }
        return r;
    }

private:
    QString Chave() const { return FPasta + QStringLiteral("/servidor.key"); }
    QString FPasta;
    QProcess FProcesso;
    int FPorta = 0;
};

// The one server of the test program, with user "loja@example.com" and
// password "segredo-smtp".
inline Servidor &Compartilhado()
{
    static Servidor s(QStringLiteral("loja@example.com"), QStringLiteral("segredo-smtp"));
    return s;
}

// The same user on a server that offers no TLS at all.
inline Servidor &SemTls()
{
    static Servidor s(QStringLiteral("loja@example.com"), QStringLiteral("segredo-smtp"), false);
    return s;
}

} // namespace SmtpTest

namespace SmtpTest {

// The part of a MIME message whose file name is nome (or, with an empty
// nome, the first text part), decoded from Base64 or quoted-printable.
inline QByteArray Parte(const QByteArray &mensagem, const QString &nome = QString())
{
    const QByteArray marca = nome.isEmpty() ? QByteArray("Content-Type: text/plain")
                                            : "filename=\"" + nome.toUtf8() + '"';
    qsizetype i = mensagem.indexOf(marca);
    if (i < 0)
        return QByteArray();
    const qsizetype inicioCabecalho = mensagem.lastIndexOf("\r\n--", i);
    const qsizetype corpo = mensagem.indexOf("\r\n\r\n", i) + 4;
    const qsizetype fim = mensagem.indexOf("\r\n--", corpo);
    const QByteArray cabecalho = mensagem.mid(inicioCabecalho, corpo - inicioCabecalho);
    const QByteArray dados = mensagem.mid(corpo, fim - corpo);
    if (cabecalho.contains("base64"))
        return QByteArray::fromBase64(QByteArray(dados).replace("\r\n", ""));
    if (!cabecalho.contains("quoted-printable"))
        return dados;
    QByteArray r;
    for (qsizetype k = 0; k < dados.size(); ++k) {
        if (dados[k] == '=' && k + 2 < dados.size() + 1) {
            if (dados.mid(k + 1, 2) == "\r\n") {
                k += 2;
                continue;
            }
            r += char(dados.mid(k + 1, 2).toInt(nullptr, 16));
            k += 2;
        } else {
            r += dados[k];
        }
    }
    return r;
}

// A header line's value, as it came.
inline QByteArray Cabecalho(const QByteArray &mensagem, const QByteArray &nome)
{
    const qsizetype i = mensagem.indexOf("\r\n" + nome + ": ");
    const qsizetype inicio = mensagem.startsWith(nome + ": ") ? 0 : i + 2;
    if (i < 0 && inicio == 0 && !mensagem.startsWith(nome + ": "))
        return QByteArray();
    const qsizetype valor = inicio + nome.size() + 2;
    return mensagem.mid(valor, mensagem.indexOf("\r\n", valor) - valor);
}

} // namespace SmtpTest
