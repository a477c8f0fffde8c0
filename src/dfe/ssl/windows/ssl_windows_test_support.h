// Test helpers of the Windows-family back-ends (only the tests include
// them): a store folder of the test's own as the current user's, the error
// text of a call, xmlsec1's verdict on a signed text and a hardware key
// that answers its PIN as a smart card does.
//
//   WinTest::StoreTemporario store("lista");          // "My" is now empty and the test's
//   store.Importar(TestCertificados::Gerar());
//   EXPECT_EQ(WinTest::Xmlsec1(signedXml, "infNFe", caPem), "OK");
#pragma once

#include "dfe/ssl/ssl_test_certificates.h"
#include "fiscal/xml/dfe_exception.h"
#include "platform/certstore/cert_store.h"
#include "platform/certstore/key_provider.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace WinTest {

inline QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EFisDFeException &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QStringLiteral("<other> ") + QString::fromUtf8(e.what());
    }
    return QString();
}

inline QString PastaTeste(const QString &nome)
{
    const QString pasta = QStringLiteral(VNF_TEST_TMP "/winstore/") + nome;
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
}

// The current user's stores are a fresh folder while it lives.
class StoreTemporario {
public:
    explicit StoreTemporario(const QString &nome) : fPasta(PastaTeste(nome))
    {
        CertStore::DefinirPastaStores(CertStore::slUsuario, fPasta);
    }
    ~StoreTemporario() { CertStore::DefinirPastaStores(CertStore::slUsuario, QString()); }
    StoreTemporario(const StoreTemporario &) = delete;
    StoreTemporario &operator=(const StoreTemporario &) = delete;

    // Imports the certificate into the store `nome`; its serial number text.
    QString Importar(const TestCertificados::Certificado &c, const QString &nome = QStringLiteral("My"))
    {
        return CertStore::TStoreCertificados::AbrirSistema(nome, CertStore::slUsuario)
            ->Importar(c.pfx, c.senha)
            ->Certificado()
            .TextoNumeroSerie();
    }
    const QString &Pasta() const { return fPasta; }

private:
    QString fPasta;
};

// xmlsec1's verdict on a signed text: "OK", or its output.
inline std::string Xmlsec1(const QByteArray &signedXml, const char *infElement, const QString &caPem)
{
    static int n = 0;
    const QString file = PastaTeste(QStringLiteral("xmlsec1_%1_%2").arg(getpid()).arg(n++)) +
                         QStringLiteral("/assinado.xml");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return "cannot write";
    f.write(signedXml);
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem,
                                        QStringLiteral("--id-attr:Id"), QLatin1String(infElement), file});
    if (!p.waitForFinished(30000))
        return "xmlsec1 did not run (is it installed?)";
    const QByteArray out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? "OK" : out.toStdString();
}

// The folder name of the running test, suite and name.
inline QString NomeDoTeste()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString nome = QString::fromLatin1(info->test_suite_name()) + u'_' + QString::fromLatin1(info->name());
    nome.replace(u'/', u'_');
    return nome;
}

// A key on a smart card: the right PIN opens it, a wrong one gives the
// card's status; every PIN handed over is recorded.
class CartaoTeste : public CertStore::TProvedorChave {
public:
    CartaoTeste(CertStore::TChavePrivada chave, QByteArray pin, TApi api = apiCryptoAPI)
        : fChave(std::move(chave)), fPin(std::move(pin)), fApi(api)
    {
    }
    TApi Api() const override { return fApi; }
    bool TipoImplementacao(uint32_t &flags) const override
    {
        flags = CertStore::kImplHardware;
        return true;
    }
    uint32_t DefinirPin(TPin tipo, const QByteArray &pin) override
    {
        Pins.push_back({tipo, pin});
        return pin.isEmpty() || pin == fPin ? 0 : Status;
    }
    uint32_t TipoProvedor() const override { return 1; }
    QString NomeProvedor() const override { return QStringLiteral("Cartão de teste"); }
    QString NomeRecipiente() const override { return QStringLiteral("cartao"); }
    CertStore::TChavePrivada Chave() const override { return fChave; }

    std::vector<std::pair<TPin, QByteArray>> Pins;
    uint32_t Status = 0x8010006B;  // wrong PIN

private:
    CertStore::TChavePrivada fChave;
    QByteArray fPin;
    TApi fApi;
};

// A TCP port on 127.0.0.1 that accepts connections (the kernel's backlog)
// and never answers, or one that nothing listens on.
class Porta {
public:
    explicit Porta(bool escutar)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (escutar) {
            listen(fd_, 8);
        } else {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Porta()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Porta(const Porta &) = delete;
    Porta &operator=(const Porta &) = delete;
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/ws").arg(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace WinTest
