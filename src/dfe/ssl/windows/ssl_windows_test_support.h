// Test helpers of the Windows-family back-ends (only the tests include
// them): a store folder of the test's own as the current user's, the error
// text of a call, xmlsec1's verdict on a signed text and a hardware key
// that answers its PIN as a smart card does.
//
//   WinTest::StoreTemporario store("lista");          // "My" is now empty and the test's
//   store.Importar(TestCertificados::Gerar());
//   EXPECT_EQ(WinTest::Xmlsec1(signedXml, "infNFe", caPem), "OK");
#pragma once

#include "testing/test_certificates.h"
#include "fiscal/xml/dfe_exception.h"
#include "platform/certstore/cert_store.h"
#include "platform/certstore/key_provider.h"
#include "testing/error_of.h"
#include "testing/free_port.h"
#include "testing/temp_dir.h"
#include "testing/xmlsec1.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace WinTest {

inline constexpr auto ErrorOf = vnftest::ErrorOf<EFisDFeException>;

inline QString PastaTeste(const QString &nome) { return vnftest::TempDir(QStringLiteral("winstore/") + nome); }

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
    return vnftest::Xmlsec1(signedXml, infElement, caPem,
                            PastaTeste(QStringLiteral("xmlsec1_%1_%2").arg(getpid()).arg(n++)));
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

using vnftest::Porta;

} // namespace WinTest
