// The Parametros data set: status message, key and protocol block, logo
// and options.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/util/fis_util_date.h"
#include "nfe/engine/fis_nfe.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "receipt/receipt_test_support.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;
using namespace ReceiptTest;

namespace {

const QString kSemAutorizacao = u"NFe sem Autorização de Uso da SEFAZ"_s;
// The separator CarregaParametros puts after a non-empty message; the expected messages below end
// with it because no watermark follows.
const QString kLFCR = u"\n\r"_s;

// Holds one receipt component and one model 55 document. A test sets options or calls Autorizar
// first and then Carregar, since the data set keeps the values it was filled with until the next
// load.
class Parametros : public ::testing::Test {
protected:
    Parametros() { Documento(nfe, 55); }
    QString P(const char *campo)
    {
        return Texto(danfe.FisNFeFRClass(), drParametros, campo);
    }
    // A null field reads as empty text through P, so this check is needed to tell "never written"
    // from "written empty".
    bool Nulo(const char *campo) { return Campo(danfe.FisNFeFRClass(), drParametros, campo).IsNull(); }
    void Carregar()
    {
        danfe.FisNFeFRClass().SetNFe(&nfe);
        danfe.FisNFeFRClass().CarregaDadosNFe();
    }
    // Changes the document only; the data set shows it after the next Carregar.
    void Autorizar(int cStat)
    {
        nfe.procNFe.nProt = u"135240000012345"_s;
        nfe.procNFe.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 31, 2, 0);
        nfe.procNFe.cStat = cStat;
    }
    TFisNFeDANFEFR danfe{nullptr};
    TNFe nfe;
};

// The plain path: no protocol from the owner, so the default branch takes number and date from the
// document. The message is empty and therefore gets no separator either.
TEST_F(Parametros, AuthorisedInProduction)
{
    Autorizar(100);
    Carregar();
    EXPECT_EQ(P("Mensagem0"), QString());
    EXPECT_EQ(P("ChaveAcesso_Descricao"), u"CHAVE DE ACESSO"_s);
    EXPECT_EQ(P("Contingencia_Descricao"), u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s);
    EXPECT_EQ(P("Contingencia_Valor"), u"135240000012345 15/03/2024 10:31:02"_s);
    EXPECT_EQ(P("nProt"), u"135240000012345"_s);
    EXPECT_EQ(Campo(danfe.FisNFeFRClass(), drParametros, "dhRecbto").AsDateTime(), nfe.procNFe.dhRecbto);
    EXPECT_EQ(P("QtdeItens"), u"1"_s);
    EXPECT_TRUE(P("ConsultaAutenticidade").startsWith(u"Consulta de autenticidade no portal nacional da NF-e\r"_s));
}

// Each row is an environment, emission type and status with the texts they lead to. The owner's
// Protocolo and Cancelada stay unset, so the outcome depends on the document alone.
TEST_F(Parametros, StatusMessageAndProtocolBlock)
{
    // The text has 68 characters and the separator brings it to 70, more than the 60 the field
    // keeps. The expected value is cut in the same way and so loses the end of the text and the
    // separator.
    const QString cancelada =
        (u"NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA"_s + kLFCR).left(60);
    // Two rows are easy to misread. The unsent teOffLine row expects a single blank, which
    // TextoProtocolo leaves between two empty halves. Status 135 expects a cancelled message under
    // the authorisation heading. In the "DADOS DA NF-E" rows valor is not compared, because the
    // key is computed in the loop.
    const struct {
        TpcnTipoAmbiente tpAmb;
        TpcnTipoEmissao tpEmis;
        int cStat;   // 0: never sent
        QString mensagem, chaveDescricao, descricao, valor;
    } casos[] = {
        {taProducao, teNormal, 0, kSemAutorizacao + kLFCR, u"CHAVE DE ACESSO"_s,
         u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, kSemAutorizacao},
        {taProducao, teOffLine, 0, kSemAutorizacao + kLFCR, QString(), QString(), u" "_s},
        {taProducao, teNormal, 135, u"NFe Cancelada"_s + kLFCR, u"CHAVE DE ACESSO"_s,
         u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, u"135240000012345 15/03/2024 10:31:02"_s},
        {taProducao, teNormal, 101, u"NFe Cancelada"_s + kLFCR, u"CHAVE DE ACESSO"_s,
         u"PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"_s, u"135240000012345 15/03/2024 10:31:02"_s},
        {taProducao, teNormal, 110, u"NFe denegada pelo Fisco"_s + kLFCR, u"CHAVE DE ACESSO"_s,
         u"PROTOCOLO DE DENEGAÇÃO DE USO"_s, u"135240000012345 15/03/2024 10:31:02"_s},
        {taHomologacao, teNormal, 100, u"NFe sem Valor Fiscal - HOMOLOGAÇÃO"_s + kLFCR, u"CHAVE DE ACESSO"_s,
         u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, u"135240000012345 15/03/2024 10:31:02"_s},
        {taHomologacao, teContingencia, 135, cancelada, u"CHAVE DE ACESSO"_s, u"DADOS DA NF-E"_s, QString()},
        {taHomologacao, teSVCAN, 100, u"NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência"_s + kLFCR,
         u"CHAVE DE ACESSO"_s, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s, u"135240000012345 15/03/2024 10:31:02"_s},
        {taProducao, teContingencia, 100, QString(), u"CHAVE DE ACESSO"_s, u"DADOS DA NF-E"_s, QString()},
        {taProducao, teDPEC, 0, kSemAutorizacao + kLFCR, QString(), u"NÚMERO DE REGISTRO DPEC"_s, QString()},
    };
    for (const auto &c : casos) {
        // A fresh document per row keeps the protocol of one row out of the next. SetNFe stores
        // just the pointer, so the load has to happen while doc is still alive.
        TNFe doc;
        Documento(doc, 55);
        doc.Ide.tpAmb = c.tpAmb;
        doc.Ide.tpEmis = c.tpEmis;
        if (c.cStat) {
            doc.procNFe.nProt = u"135240000012345"_s;
            doc.procNFe.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 31, 2, 0);
            doc.procNFe.cStat = c.cStat;
        }
        danfe.FisNFeFRClass().SetNFe(&doc);
        danfe.FisNFeFRClass().CarregaDadosNFe();
        // Names the failing row as environment/emission type/status.
        const std::string onde = std::to_string(int(c.tpAmb)) + "/" + std::to_string(int(c.tpEmis)) + "/" +
                                 std::to_string(c.cStat);
        EXPECT_EQ(P("Mensagem0"), c.mensagem) << onde;
        EXPECT_EQ(P("ChaveAcesso_Descricao"), c.chaveDescricao) << onde;
        EXPECT_EQ(P("Contingencia_Descricao"), c.descricao) << onde;
        if (c.descricao == u"DADOS DA NF-E") {
            // The key depends on the document's data, so it is generated again here. Taking the
            // blanks out of the grouped form must give back the plain key.
            const QString chave = TFisNFe::GerarChaveContingencia(doc);
            EXPECT_EQ(P("Contingencia_ID"), chave) << onde;
            EXPECT_EQ(P("Contingencia_Valor").remove(u' '), chave) << onde;
            EXPECT_EQ(P("ConsultaAutenticidade"), QString()) << onde;
        } else {
            EXPECT_EQ(P("Contingencia_Valor"), c.valor) << onde;
        }
    }
    // left(60) would return less for a shorter text, so this confirms that the row above reaches
    // the field's limit.
    EXPECT_EQ(cancelada.size(), 60);
}

// Autorizar is not called, so whatever protocol data appears comes from the owner's text.
TEST_F(Parametros, ProtocolGivenByTheCaller)
{
    danfe.Protocolo = u" 135240000099999 - 16/03/2024 08:00:01"_s;
    Carregar();
    EXPECT_EQ(P("Mensagem0"), QString());
    // The text has 38 characters, so nothing is cut and its leading blank is kept; nProt on the
    // next line is trimmed.
    EXPECT_EQ(P("Contingencia_Valor"), danfe.Protocolo.left(60));
    EXPECT_EQ(P("nProt"), u"135240000099999"_s);
    EXPECT_EQ(Campo(danfe.FisNFeFRClass(), drParametros, "dhRecbto").AsDateTime(),
              EncodeDateTime(2024, 3, 16, 8, 0, 1, 0));
    // With no dash the whole text becomes the number, and the date falls back to zero instead of
    // keeping the one loaded before.
    danfe.Protocolo = u"135240000099999"_s;
    // The flag alone must give the cancelled message and heading, as the document has no status of
    // its own.
    danfe.Cancelada = true;
    danfe.MarcaDaguaMSG = u" [CÓPIA]"_s;
    Carregar();
    EXPECT_EQ(P("Mensagem0"), u"NFe Cancelada\n\r [CÓPIA]"_s);
    EXPECT_EQ(P("Contingencia_Descricao"), u"PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"_s);
    EXPECT_EQ(Campo(danfe.FisNFeFRClass(), drParametros, "dhRecbto").AsDateTime(), TDateTime());
}

TEST_F(Parametros, Logo)
{
    const QString ausente = u"/nao/existe/logo.png"_s;
    danfe.Logo = ausente;
    Carregar();
    EXPECT_EQ(P("Imagem"), ausente);
    // No such file exists, so the bytes are those of the path text. It is plain ASCII, for which
    // Latin-1 and code page 1252 agree.
    EXPECT_EQ(Campo(danfe.FisNFeFRClass(), drParametros, "LogoCarregado").AsBytes(), ausente.toLatin1());

    QDir().mkpath(vnftest::TestTmp());
    const QString arquivo = (vnftest::TestTmp() + "/logo.bin");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    f.write(QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    // Closing flushes the buffered bytes to disk before the filler reads the file.
    f.close();
    danfe.Logo = arquivo;
    Carregar();
    EXPECT_EQ(Campo(danfe.FisNFeFRClass(), drParametros, "LogoCarregado").AsBytes(),
              QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    // Both fields must be null again, which shows that a reload keeps nothing of the previous
    // logo.
    danfe.Logo.clear();
    Carregar();
    EXPECT_TRUE(Nulo("Imagem"));
    EXPECT_TRUE(Nulo("LogoCarregado"));
}

TEST_F(Parametros, OptionsAndNullFields)
{
    danfe.Usuario = u"ANA"_s;
    danfe.Fax = u"1133334444"_s;
    danfe.ImprimeDescPorPercentual = true;
    danfe.ImprimeTotalLiquido = false;
    danfe.ExpandirDadosAdicionaisAuto = true;
    danfe.ExpandeLogoMarca = true;
    danfe.PosCanhoto = prRodape;
    danfe.ImprimeDescAcrescItem = idaiComValor;
    // Changes the number of decimals but not the mask: Casas_qCom becomes 3 while Mask_qCom is
    // still expected as ",0.00".
    danfe.CasasDecimais().SetqCom(3);
    danfe.CasasDecimais().Formato = tdetMascara;
    Carregar();
    const struct {
        const char *campo;
        QString esperado;
    } campos[] = {
        {"poscanhoto", u"1"_s},
        {"poscanhotolayout", u"0"_s},
        {"ResumoCanhoto", u"Emissão: 15/03/2024  Dest/Reme: "_s + nfe.Dest.xNome + u"  Valor Total: 10,50"_s},
        {"Sistema", danfe.Sistema},
        {"Usuario", u" - ANA"_s},
        {"Fax", u" - FAX 1133334444"_s},
        {"Desconto", u"%"_s},
        {"TotalLiquido", u"TOTAL"_s},
        {"LinhasPorPagina", u"0"_s},
        {"LogoExpandido", u"1"_s},
        {"sDisplayFormat", u",0.%.*d"_s},
        {"iFormato", u"1"_s},
        {"Casas_qCom", u"3"_s},
        {"Casas_vUnCom", u"2"_s},
        {"Mask_qCom", u",0.00"_s},
        {"ExpandirDadosAdicionaisAuto", u"S"_s},
        {"ImprimeDescAcrescItem", u"2"_s},
        {"ExibeICMSDesoneradoComoDesconto", u"False"_s},
    };
    for (const auto &c : campos)
        EXPECT_EQ(P(c.campo), c.esperado) << c.campo;
    // CarregaParametros writes none of these fields, so they must stay null after a full load.
    for (const char *campo : {"DescricaoViaEstabelec", "ImprimeEm1Linha", "ImprimeEmDuasLinhas", "QrCodeLateral",
                              "QrCodeCarregado", "DESCR_CST"})
        EXPECT_TRUE(Nulo(campo)) << campo;

    // A text of the caller's own replaces the composed summary, and an empty Sistema falls back to
    // the standard credit.
    danfe.TextoResumoCanhoto = u"Recebi"_s;
    danfe.Sistema.clear();
    Carregar();
    EXPECT_EQ(P("ResumoCanhoto"), u"Recebi"_s);
    EXPECT_EQ(P("Sistema"), TFisDFeReport::kSistemaPadrao);
}

TEST_F(Parametros, DocumentWithoutKeyGetsTheOptionsOnly)
{
    // The document is still set; the empty key alone makes the filler skip the document block.
    nfe.infNFe.ID.clear();
    Carregar();
    EXPECT_EQ(P("Mensagem0"), QString());
    EXPECT_TRUE(Nulo("QtdeItens"));
    EXPECT_TRUE(Nulo("ChaveAcesso_Descricao"));
    EXPECT_TRUE(Nulo("Contingencia_Valor"));
    EXPECT_EQ(P("ResumoCanhoto"), QString());
    EXPECT_EQ(P("TotalLiquido"), u"LÍQUIDO"_s);

    // A plain report owner: no receipt-class fields.
    TFisDFeDANFeReport base(nullptr);
    // Classe() gives null for this owner. Fields with a default before the test read as empty or
    // as the fallback wording, while ImprimeDescAcrescItem, written only for a receipt class,
    // stays null.
    TFisNFeFRClass fr(&base);
    fr.SetNFe(&nfe);
    fr.CarregaParametros();
    EXPECT_EQ(Texto(fr, drParametros, "poscanhoto"), QString());
    EXPECT_EQ(Texto(fr, drParametros, "Desconto"), u"VALOR"_s);
    EXPECT_TRUE(Campo(fr, drParametros, "ImprimeDescAcrescItem").IsNull());
}

} // namespace
