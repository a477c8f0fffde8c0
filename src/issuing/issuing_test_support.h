// Test support of the issuing service: a real embedded Firebird database
// with the tables the NFC-e road reads and writes, a stored sale written in
// one call, a receipt component that counts its prints (or fails them), the
// settings file of a São Paulo issuer in homologation with a test
// certificate, and the local tax authority answering the sends.
//
//   TEST_F(IssuingTest, Authorised) {
//       const int codigo = NovaVenda({Item("1", 10.0)}, {{1, 10.0}});
//       EXPECT_TRUE(conf().fEnviaNFCE(codigo, false, QString(), 0, QString()));
//   }
#pragma once

#include "app/data/dm_conexao.h"
#include "fiscal/core/ini_file.h"
#include "issuing/frm_conf_fis.h"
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

// The tests' way to the service's private builder and batch numbering.
class TfrmConfFISTeste {
public:
    static bool Gerar(TfrmConfFIS &c, int codigo, bool contingencia = false)
    {
        return c.fGerarNFCe(codigo, contingencia);
    }
    static int Lote(TfrmConfFIS &c) { return c.fGeraLote(); }
};

namespace IssuingTest {

// The tables of the NFC-e road, with the columns and types the schema
// gives them; the generators and triggers number sales and log rows.
inline const QStringList &Tabelas()
{
    static const QStringList t = {
        R"(create table NFCE_CAPA (CODIGO integer not null primary key, DATA_NF date not null,
            HORA_NF time not null, DEST_COD integer, DEST_NOME varchar(150), DEST_ENDERECO varchar(150),
            DEST_NUM varchar(20), DEST_COMPL varchar(20), DEST_BAIRRO varchar(40), DEST_CIDADE varchar(100),
            DEST_CODCID integer, DEST_UF varchar(2), DEST_CEP varchar(9), DEST_FONE varchar(15),
            DEST_FANTASIA varchar(150), DEST_INSCMUN varchar(20), DEST_INSCESTADUAL varchar(20),
            DEST_CPF_CNPJ varchar(20), SUBTOTAL numeric(16,2), DESC_VLR numeric(16,2), TOTAL numeric(16,2),
            VLR_REC numeric(16,2), VLR_TROCO numeric(16,2), VBASEICMS numeric(16,2), VLR_ICMS numeric(16,2),
            VLR_PIS numeric(16,2), VLR_COFINS numeric(16,2), DESC_PERC numeric(5,3), NUMERO_NF integer,
            MODELO_NF varchar(2), SERIE_NF varchar(2), CHAVE_NF varchar(44), PROT_NF varchar(30), DT_ENVIO date,
            HORA_ENVIO time, STATUS_NF varchar(25), CAM_XML varchar(400), PROT_NF_CANC varchar(30),
            DT_ENVIO_CANC date, HORA_ENVIO_CANC time, TP_PGTO integer))",
        "create generator GEN_NFCE_CAPA_ID",
        R"(create trigger NFCE_CAPA_CODIGO for NFCE_CAPA active before insert position 0 as
           begin if (new.CODIGO is null) then new.CODIGO = gen_id(GEN_NFCE_CAPA_ID, 1); end)",
        R"(create table NFCE_ITENS (COD_CAPA_NF integer not null references NFCE_CAPA (CODIGO),
            SEQ integer not null, COD_PROD varchar(13) not null, NOME_PROD varchar(140) not null,
            COD_BARRA varchar(13) not null, UN_PROD varchar(6) not null, QUANT_VEND double precision not null,
            PR_VENDA double precision not null, VLR_TOTAL double precision not null, ALIQICMS double precision,
            CFOP varchar(4), CEST varchar(8), NCM varchar(10), CST varchar(3), CSTPIS varchar(3),
            CSTCOFINS varchar(3), ICMSBC float, VLRICMS double precision, BCPIS double precision,
            ALIQPIS double precision, VLRPIS double precision, BCCOFINS double precision,
            ALIQCOFINS double precision, VLRCOFINS double precision, VLR_DESC double precision))",
        R"(create table NFCE_PGTO (COD_CAPA_NF integer not null references NFCE_CAPA (CODIGO),
            COD_FORMA integer not null, DESC_FORMA varchar(100) not null, VLR_FORMA float not null,
            unique (COD_FORMA, COD_CAPA_NF)))",
        R"(create table NFCE_LOTE (REG integer not null primary key, DATA date not null, HORA time not null,
            NOTA integer not null, COMANDO varchar(200) not null, RETORNO blob not null))",
        "create generator GEN_NFCE_LOTE_ID",
        R"(create trigger NFCE_LOTE_REG for NFCE_LOTE active before insert position 0 as
           begin if (new.REG is null) then new.REG = gen_id(GEN_NFCE_LOTE_ID, 1); end)",
        "create table NFCE_PARAM (MODELO_NF varchar(3), SERIE_NF varchar(3), SEQUENCIA_NF integer)",
        R"(create table ITENS (CODIG varchar(13), BARRAC varchar(14), DESCR varchar(120), UNITA varchar(6),
            VENDA numeric(16,2), CLFISCAL varchar(13), CFOP varchar(4), CEST varchar(7), CST varchar(3),
            ICMG numeric(8,2), CSTS varchar(3), CSTPIS varchar(2), CSTCOFINS varchar(2)))",
        "create table CODIGO_CID (UF varchar(2) not null, CIDADE varchar(150) not null, CODMUN integer not null)",
    };
    return t;
}

inline void Executar(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ExecSQL();
}

inline void CriarTabelas(TZConnection &con, int sequencia)
{
    for (const QString &t : Tabelas())
        Executar(con, t);
    Executar(con, QStringLiteral("insert into NFCE_PARAM values ('65', '1', %1)").arg(sequencia));
    Executar(con, "insert into CODIGO_CID values ('SP', 'SAO PAULO', 3550308)");
}

// A product of the register and the sale's line of it.
struct Produto {
    QString codigo;          // trimmed; stored right-aligned to 13
    double valor = 10;       // unit price and, with quantity 1, the line total
    double quantidade = 1;
    QString cst = QStringLiteral("060");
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

inline int NovaVenda(TZConnection &con, const Venda &v)
{
    double subtotal = 0;
    for (const Produto &p : v.itens)
        subtotal += p.valor * p.quantidade;
    TZQuery capa(&con);
    capa.SQL.Add(QStringLiteral(
        "insert into NFCE_CAPA (DATA_NF, HORA_NF, SUBTOTAL, DESC_VLR, TOTAL, VLR_REC, VLR_TROCO, STATUS_NF, "
        "DEST_CPF_CNPJ, DEST_NOME, DEST_CEP, DEST_UF, DEST_CIDADE, DEST_CODCID, DEST_ENDERECO, DEST_NUM, "
        "DEST_BAIRRO) values (current_date, current_time, :SUB, :DESC, :TOTAL, :REC, :TROCO, 'GERADA', :CPF, "
        "'CONSUMIDOR DE TESTE', :CEP, 'SP', 'SAO PAULO', 3550308, 'RUA DAS FLORES', '10', 'CENTRO') "
        "returning CODIGO"));
    capa.ParamByName("SUB").SetAsFloat(subtotal);
    capa.ParamByName("DESC").SetAsFloat(v.desconto);
    capa.ParamByName("TOTAL").SetAsFloat(subtotal - v.desconto);
    capa.ParamByName("REC").SetAsFloat(subtotal - v.desconto + v.troco);
    capa.ParamByName("TROCO").SetAsFloat(v.troco);
    capa.ParamByName("CPF").SetAsString(v.cpf);
    capa.ParamByName("CEP").SetAsString(v.cep);
    capa.ExecSQL();
    const int codigo = int(capa.FieldByName("CODIGO").AsInteger());
    int seq = 0;
    for (const Produto &p : v.itens) {
        NovoProduto(con, p);
        TZQuery item(&con);
        item.SQL.Add(QStringLiteral(
            "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, "
            "PR_VENDA, VLR_TOTAL, ALIQICMS) values (:C, :SEQ, :COD, :NOME, :BARRAS, 'UN', :QUANT, :PR, :TOT, 7)"));
        item.ParamByName("C").SetAsInteger(codigo);
        item.ParamByName("SEQ").SetAsInteger(++seq);
        item.ParamByName("COD").SetAsString(p.codigo);
        item.ParamByName("NOME").SetAsString(QStringLiteral("PRODUTO ") + p.codigo);
        item.ParamByName("BARRAS").SetAsString(p.barras);
        item.ParamByName("QUANT").SetAsFloat(p.quantidade);
        item.ParamByName("PR").SetAsFloat(p.valor);
        item.ParamByName("TOT").SetAsFloat(p.valor * p.quantidade);
        item.ExecSQL();
    }
    for (const auto &[forma, valor] : v.pagamentos) {
        TZQuery pg(&con);
        pg.SQL.Add(QStringLiteral("insert into NFCE_PGTO values (:C, :F, 'FORMA', :V)"));
        pg.ParamByName("C").SetAsInteger(codigo);
        pg.ParamByName("F").SetAsInteger(forma);
        pg.ParamByName("V").SetAsFloat(valor);
        pg.ExecSQL();
    }
    return codigo;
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
    std::vector<bool> impressoes;  // the preview switch of each print
    QString falha;                 // raised by every print when set
    bool pdf = false;              // each print writes the receipt's PDF instead
    QStringList pdfs;
};

// Answers every message box with OK and keeps its text, in order.
class TCaixasGravadas : public TBoxHandler {
public:
    TCaixasGravadas() : anterior_(SetBoxHandler(this)) {}
    ~TCaixasGravadas() override { SetBoxHandler(anterior_); }
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        textos << r.text;
        return {};
    }
    QStringList textos;

private:
    TBoxHandler *anterior_;
};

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
                                "PathSchemas=") + vnftest::SharedDir() +
                 QStringLiteral("/schemas/PL_009_V4\r\nPathSalvar=") +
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
            TfrmConfFIS &c = *fConf;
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
    TempFirebirdDatabase db;
    TdmConexao dm;
    TReciboTeste recibo;
    std::unique_ptr<TfrmConfFIS> fConf;
};

} // namespace IssuingTest
