// Test support of the issuing service: a real embedded Firebird database
// of the program's schema, a stored sale written in one call (through
// data/sale_rows_test_support.h), a receipt component that counts its
// prints (or fails them), the settings file of a São Paulo issuer in
// homologation with a test certificate, and the local tax authority
// answering the sends.
//
//   TEST_F(IssuingTest, Authorised) {
//       const int codigo = NovaVenda({Item("1", 10.0)}, {{1, 10.0}});
//       EXPECT_TRUE(conf().fEnviaNFCE(codigo, false, QString(), 0, QString()));
//   }
#pragma once

#include "data/dm_conexao.h"
#include "data/sale_rows_test_support.h"
#include "data/schema/schema_test_support.h"
#include "fiscal/core/ini_file.h"
#include "issuing/builder/build_road.h"
#include "issuing/send/record.h"
#include "issuing/service/frm_conf_fis.h"
#include "nfe/engine/local_authority_test_support.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_certificates.h"

#include "platform/db/z_connection.h"
#include "testing/test_paths.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

// The tests' way to the service's build road and batch numbering.
class TfrmConfFISTeste {
public:
    static bool Gerar(TfrmConfFIS &c, int codigo, bool contingencia = false)
    {
        return Emissao::fGerarNFCe(c.Emissao(), codigo, contingencia);
    }
    static int Lote(TfrmConfFIS &c) { return Emissao::fGeraLote(c.Emissao()); }
    static QString Causa(TfrmConfFIS &c) { return c.Emissao().causaMontagem; }
    static bool GerarNFe(TfrmConfFIS &c, int nota, bool contingencia = false)
    {
        return Emissao::fGerarNFe(c.Emissao(), nota, contingencia);
    }
};

namespace IssuingTest {

// The parameter row (model 65, series 1, the sequence given) and the
// issuer's municipality, on a database of the program's schema.
inline void CriarTabelas(TZConnection &con, int sequencia)
{
    ExecSql(con, QStringLiteral("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF) values ('65', '1', %1)")
                      .arg(sequencia));
    ExecSql(con, "insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('SP', 'SAO PAULO', 3550308)");
}

// A product of the register and the sale's line of it.
struct Produto {
    QString codigo;          // trimmed; stored right-aligned to 13
    double valor = 10;       // unit price and, with quantity 1, the line total
    double quantidade = 1;
    QString cst = QStringLiteral("000");   // CST 00: its ICMS base carried at the rate
    QString csosn = QStringLiteral("102");
    double icms = 18;
    QString cstPis = QStringLiteral("01");
    QString cstCofins = QStringLiteral("01");
    QString barras = QStringLiteral("7891000315507");
};

struct Venda {
    std::vector<Produto> itens;
    std::vector<std::pair<int, double>> pagamentos;  // COD_FORMA, value
    double desconto = 0;
    double troco = 0;
    QString cpf;            // a recipient when not empty
    QString cep = QStringLiteral("01310-100");
};

// Registers the product once (codes already there are kept).
inline void NovoProduto(TZConnection &con, const Produto &p)
{
    const QString codig = QString(13 - p.codigo.size(), u' ') + p.codigo;
    TZQuery existe(&con);
    existe.SQL.Add(QStringLiteral("select CODIG from ITENS where CODIG = :CODIG"));
    existe.ParamByName("CODIG").SetAsString(codig);
    existe.Open();
    if (!existe.IsEmpty())
        return;
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, CLFISCAL, CFOP, CEST, CST, "
                             "ICMG, CSTS, CSTPIS, CSTCOFINS) values (:CODIG, :BARRAS, 'PRODUTO', ' UN ', :VENDA, "
                             "'22021000', '5102', '0300700', :CST, :ICMG, :CSOSN, :PIS, :COFINS)"));
    q.ParamByName("CODIG").SetAsString(codig);
    q.ParamByName("BARRAS").SetAsString(p.barras);
    q.ParamByName("VENDA").SetAsFloat(p.valor);
    q.ParamByName("CST").SetAsString(p.cst);
    q.ParamByName("ICMG").SetAsFloat(p.icms);
    q.ParamByName("CSOSN").SetAsString(p.csosn);
    q.ParamByName("PIS").SetAsString(p.cstPis);
    q.ParamByName("COFINS").SetAsString(p.cstCofins);
    q.ExecSQL();
}

// Stores the sale as the counter leaves it (status GERADA), registering its products.
inline int NovaVenda(TZConnection &con, const Venda &v)
{
    SaleRowsTest::Venda g;
    g.dest = {.nome = QStringLiteral("CONSUMIDOR DE TESTE"), .endereco = QStringLiteral("RUA DAS FLORES"),
              .numero = QStringLiteral("10"), .bairro = QStringLiteral("CENTRO"),
              .cidade = QStringLiteral("SAO PAULO"), .uf = QStringLiteral("SP"), .cep = v.cep, .cpfCnpj = v.cpf,
              .codCid = 3550308};
    for (const Produto &p : v.itens) {
        NovoProduto(con, p);
        g.subtotal += p.valor * p.quantidade;
        g.itens.push_back({.codigo = p.codigo, .nome = QStringLiteral("PRODUTO ") + p.codigo, .barras = p.barras,
                           .quantidade = p.quantidade, .preco = p.valor, .total = p.valor * p.quantidade,
                           .aliqIcms = 7});
    }
    g.desconto = v.desconto;
    g.total = g.subtotal - v.desconto;
    g.recebido = g.total + v.troco;
    g.troco = v.troco;
    for (const auto &[forma, valor] : v.pagamentos)
        g.pagamentos.push_back({.forma = forma, .valor = valor, .descricao = QStringLiteral("FORMA")});
    return SaleRowsTest::GravarVenda(con, g);
}

// The outcome of the print, as the receipt component saw it.
class TReciboTeste : public TFisNFeDANFEFR {
public:
    TReciboTeste() : TFisNFeDANFEFR(nullptr) {}
    void ImprimirDANFE(TNFe *NFE) override
    {
        impressoes.push_back(MostraPreview);
        if (!falha.isEmpty())
            throw std::runtime_error(falha.toStdString());
        if (pdf) {
            ImprimirDANFEPDF(NFE);
            pdfs << ArquivoPDF();
        }
    }
    bool ImpressoraDisponivel() const override { return impressora; }
    std::vector<bool> impressoes;  // the preview switch of each print
    bool impressora = true;        // a printer to print on
    QString falha;                 // raised by every print when set
    bool pdf = false;              // each print writes the receipt's PDF instead
    QStringList pdfs;
};

// The test issuer (CNPJ 11222333000181 in São Paulo, regime 3).
inline void EmitenteDeTeste(TDadosServico &c)
{
    c.emitUF = QStringLiteral("SP");
    c.emitCNPJ = QStringLiteral("11222333000181");
    c.emitIE = QStringLiteral("110042490114");
    c.emitRazao = QStringLiteral("MERCADO BOM PRECO LTDA");
    c.emitFantasia = QStringLiteral("BOM PRECO");
    c.emitFone = QStringLiteral("1132514000");
    c.emitCEP = QStringLiteral("01310-100");
    c.emitLogradouro = QStringLiteral("AVENIDA PAULISTA");
    c.emitNumero = QStringLiteral("1000");
    c.emitBairro = QStringLiteral("BELA VISTA");
    c.emitCidade = QStringLiteral("Sao Paulo");
    c.emitCRT = QStringLiteral("3");
}

class IssuingFixture : public ::testing::Test {
public:
    explicit IssuingFixture(int sequencia = 41) : cert(TestCertificados::Gerar()), sefaz(cert.caPem)
    {
        Protect::SetKeyFilePath(pasta + QStringLiteral("/protecao.key"));
        dm.conexFDB.HostName = QStringLiteral("LOCALHOST");
        dm.conexFDB.Database = db.path;
        dm.adConexao.Folder = pasta;
        CriarTabelas(dm.conexFDB, sequencia);
        QFile pfx(pasta + QStringLiteral("/empresa.pfx"));
        if (pfx.open(QIODevice::WriteOnly))
            pfx.write(cert.pfx);
        pfx.close();
        TNFeRetRecepcao::Aguardar = [](uint32_t) {};
    }
    ~IssuingFixture() override
    {
        TNFeRetRecepcao::Aguardar = nullptr;
        Protect::SetKeyFilePath(QString());
    }

    // The settings of the test issuer; `extra` lines are appended.
    void GravarIni(const QString &extra = QString())
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringLiteral("[Certificado]\r\nSSLLib=1\r\nCryptLib=1\r\nHttpLib=3\r\nXmlSignLib=4\r\nCaminho=") +
                 pasta + QStringLiteral("/empresa.pfx\r\nSenha=") + QString::fromLatin1(cert.senha) +
                 QStringLiteral("\r\n[Geral]\r\nVersaoDF=3\r\nIdToken=000001\r\nToken=CSC-DE-TESTE-0001\r\n"
                                "PathSchemas=") + EngineTest::PastaSchemas() +
                 QStringLiteral("\r\nPathSalvar=") +
                 pasta + QStringLiteral("/logs\r\n[WebService]\r\nUF=SP\r\nAmbiente=1\r\nTimeOut=5000\r\n"
                                        "[Arquivos]\r\nSalvar=1\r\nPastaMensal=1\r\nPathNFe=") +
                 pasta + QStringLiteral("/nfe\r\n[DANFE]\r\nModImpressao=") + pasta +
                 QStringLiteral("/NFCe.fr3\r\n") + extra)
                    .toUtf8());
    }

    // The service over the settings (written first when missing), pointed at the local authority.
    TfrmConfFIS &conf()
    {
        if (!fConf) {
            if (!QFile::exists(ini))
                GravarIni();
            fConf = std::make_unique<TfrmConfFIS>(dm, recibo, ini, pasta);
            sefaz.Configurar(dm.FisNFCE, pasta, QStringLiteral("SP"));
            EmitenteDeTeste(*fConf);
        }
        return *fConf;
    }

    int NovaVenda(const Venda &v) { return IssuingTest::NovaVenda(dm.conexFDB, v); }

    TZQuery Consulta(const QString &sql)
    {
        TZQuery q(&dm.conexFDB);
        q.SQL.Add(sql);
        q.Open();
        return q;
    }
    QString Capa(int codigo, const QString &campo)
    {
        TZQuery q = Consulta(QStringLiteral("select %1 from NFCE_CAPA where CODIGO = %2").arg(campo).arg(codigo));
        return q.FieldByName(campo).AsString();
    }
    int Sequencia() { return int(Consulta("select SEQUENCIA_NF from NFCE_PARAM").FieldByName("SEQUENCIA_NF").AsInteger()); }
    int Lotes() { return int(Consulta("select count(*) as N from NFCE_LOTE").FieldByName("N").AsInteger()); }

    const QString pasta = vnftest::TempDir(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'_' +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const QString ini = pasta + QStringLiteral("/vnFiscor.ini");
    TestCertificados::Certificado cert;
    EngineTest::TAutoridadeLocal sefaz;
    TempSchemaDatabase db;
    TdmConexao dm;
    TReciboTeste recibo;
    std::unique_ptr<TfrmConfFIS> fConf;
};

} // namespace IssuingTest
