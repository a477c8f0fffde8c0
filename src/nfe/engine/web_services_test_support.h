// Test helper (only the tests include it): the fixture of the web-service
// tests. An NF-e component with the Linux back-ends, a test certificate of
// the documents' issuer (CNPJ 11222333000181), every folder under a fresh
// one, São Paulo homologation, and the services table pointing at a local
// tax authority that requires that certificate.
//
//   TEST_F(WebServicesTest, Status) {
//       EXPECT_TRUE(fis.WebServices()->StatusServico().Executar());
//       EXPECT_TRUE(sefaz.Erros().empty());
//   }
#pragma once

#include "testing/test_certificates.h"
#include "fiscal/xml/dfe_exception.h"
#include "testing/qstring_printer.h"
#include "nfe/engine/engine_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/local_authority_test_support.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "testing/error_of.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace EngineTest {

class WebServicesTest : public ::testing::Test {
protected:
    WebServicesTest() : cert(TestCertificados::Gerar()), sefaz(cert.caPem)
    {
        TConfiguracoesNFe &c = fis.Configuracoes();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Geral().SetModeloDF(pcnConversao::moNFCe);
        c.Geral().SetIdCSC(QStringLiteral("1"));
        c.Geral().SetCSC(QStringLiteral("CSC-DE-TESTE-0001"));
        c.Certificados().SetDadosPFX(cert.pfx);
        c.Certificados().SetSenha(cert.senha);
        c.Arquivos().SetPathSchemas(EngineTest::PastaSchemas());
        c.Arquivos().PathNFe = pasta + QStringLiteral("/nfe");
        c.Arquivos().PathInu = pasta + QStringLiteral("/inu");
        c.Arquivos().PathEvento = pasta + QStringLiteral("/evento");
        c.Arquivos().SetPathSalvar(pasta + QStringLiteral("/docs"));
        c.WebServices().SetUF(QStringLiteral("SP"));
        c.WebServices().SetAmbiente(pcnConversao::taHomologacao);
        c.WebServices().SetTimeOut(5000);
        c.WebServices().Salvar = true;
        c.Geral().Salvar = true;
        sefaz.Configurar(fis, pasta, QStringLiteral("SP"));
        TNFeRetRecepcao::Aguardar = [this](uint32_t ms) { pausas.push_back(ms); };
    }
    ~WebServicesTest() override { TNFeRetRecepcao::Aguardar = nullptr; }

    TWebServices &ws() { return *fis.WebServices(); }
    TNotasFiscais &notas() { return *fis.NotasFiscais(); }

    // A new NFC-e of the fixtures (three items, cash and card), unsigned.
    NotaFiscal &NovaNFCe(int nNF = 1523)
    {
        NotaFiscal &nf = notas().Add();
        TNFe &nfe = nf.NFe();
        NFeFixtures::NFCeDinheiroCartao(nfe);
        nfe.Ide.nNF = nNF;
        nfe.signature.URI.clear();
        nfe.signature.DigestValue.clear();
        nfe.signature.SignatureValue.clear();
        nfe.signature.X509Certificate.clear();
        nfe.infNFeSupl.qrCode.clear();
        nfe.infNFeSupl.urlChave.clear();
        return nf;
    }

    // The message of the failure f raises, or "<no error>".
    static constexpr auto ErroDe = vnftest::ErrorOf<std::exception>;

    // The names of the files in a folder (and its sub-folders), sorted.
    static QStringList Arquivos(const QString &dir)
    {
        QStringList nomes;
        QDir d(dir);
        for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (f.isDir())
                for (const QString &n : Arquivos(f.filePath()))
                    nomes << f.fileName() + u'/' + n;
            else
                nomes << f.fileName();
        }
        return nomes;
    }
    QString Docs() const { return pasta + QStringLiteral("/docs"); }

    // The saved request and answer files of every call so far.
    QStringList Salvos() const { return Arquivos(Docs()); }

    static std::string Linhas(const std::vector<std::string> &erros)
    {
        std::string s;
        for (const std::string &e : erros)
            s += e + "\n";
        return s;
    }

    const QString pasta = PastaTemporaria(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'_' +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TestCertificados::Certificado cert;
    TAutoridadeLocal sefaz;
    TFisNFe fis{nullptr};
    // The receipt query's pauses, in milliseconds (none is slept).
    std::vector<uint32_t> pausas;
};

} // namespace EngineTest
