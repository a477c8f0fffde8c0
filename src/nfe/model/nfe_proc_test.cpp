// The authorised document: the direct form the engine uses, the file forms
// (receipt answer, situation answer, protocol from the object's values),
// their alerts, and an nfeProc of a document signed here that the official
// schema accepts and whose signature still verifies.
#include "nfe/model/nfe_proc.h"

#include "nfe/model/nfe_reader_test_support.h"
#include "nfe/model/prot_nfe.h"

#include "fiscal/util/fis_util_xml.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/xml/signature_template.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

const QString kDeclaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
const QString kInicioProc = u"<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s;
const QString kChave = kId.mid(3);
const QString kProt = u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                      "<chNFe>"_s + kChave +
                      u"</chNFe><dhRecbto>2024-03-15T10:31:02-03:00</dhRecbto><nProt>135240000000001</nProt>"
                      "<digVal>ZGlnZXN0</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                      "</infProt></protNFe>"_s;

QString Nota() { return Documento(u"<ide><nNF>123</nNF></ide>"_s); }

// The alert line of the default format for an alert without open groups.
QString Alerta(const QString &id, const QString &tag, const QString &descricao, const QString &mensagem)
{
    return u"TAG: ID:"_s + id + u'/' + tag + u'(' + descricao + u") - "_s + mensagem + u'.';
}

const QString kAlertaArquivoNFe = Alerta(u"XR04"_s, u"NFE"_s, u"NFE"_s, u"Arquivo não encontrado"_s);
const QString kAlertaChave = Alerta(u"XR01"_s, u"ID/NFE"_s, u"Numero da chave da NFe"_s, u"Nenhum valor informado"_s);
const QString kAlertaRespostas = Alerta(u"XR06"_s, u"RECIBO/SITUAÇÃO"_s, u"RECIBO/SITUAÇÃO"_s, u"Arquivo não encontrado"_s);
const QString kAlertaProtocolo =
    Alerta(u"XR01"_s, u"PROTOCOLO/NFe"_s, u"Numero do protocolo"_s, u"Nenhum valor informado"_s);
const QString kAlertaSemNFe = Alerta(u"XR01"_s, u"NFE"_s, u"NFE"_s, u"Nenhum valor informado"_s);

// The process-wide time-zone settings, fixed for one test and restored.
class FusoFixo {
public:
    explicit FusoFixo(TTimeZoneModoDeteccao modo)
    {
        fAntes.Assign(TimeZoneConf());
        TTimeZoneConf conf;
        conf.SetModoDeteccao(modo);
        if (modo == tzManual)
            conf.SetTimeZoneStr(u"-03:00"_s);
        TimeZoneConf().Assign(conf);
    }
    ~FusoFixo() { TimeZoneConf().Assign(fAntes); }

private:
    TTimeZoneConf fAntes;
};

// The engine's form: the NFe element copied from its start tag to its end
// tag, then the protocol unchanged.
TEST(TProcNFeGerarXML, DirectFormJoinsDocumentAndProtocol)
{
    const QString nfe = Nota();
    TProcNFe p;
    p.XML_NFe = nfe;
    p.XML_prot = kProt;
    p.Versao = u"4.00"_s;
    EXPECT_TRUE(pcnProcNFe::GerarXML(p));
    EXPECT_TRUE(p.Gerador.ListaDeAlertas.isEmpty());
    EXPECT_EQ(Q(p.Gerador.ArquivoFormatoXML), Q(kDeclaracao + kInicioProc + nfe + kProt + u"</nfeProc>"_s));

    // From a declaration, a document that is itself an nfeProc, or one whose
    // NFe carries no namespace declaration, only the NFe element is taken.
    const QString semNamespace = u"<NFe><infNFe Id=\"x\"/></NFe>"_s;
    const QString fontes[][2] = {
        {kDeclaracao + u"\r\n"_s + nfe + u"\r\n"_s, nfe},
        {Autorizado(nfe, u"<protNFe versao=\"4.00\"><infProt/></protNFe>"_s), nfe},
        {u"<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s + semNamespace +
             u"</nfeProc>"_s,
         semNamespace},
    };
    for (const auto &f : fontes) {
        TProcNFe q;
        q.XML_NFe = f[0];
        q.XML_prot = kProt;
        q.Versao = u"4.00"_s;
        EXPECT_TRUE(pcnProcNFe::GerarXML(q)) << Q(f[0]);
        EXPECT_EQ(Q(q.Gerador.ArquivoFormatoXML), Q(kDeclaracao + kInicioProc + f[1] + kProt + u"</nfeProc>"_s));
    }
}

// Nothing built is no success: a missing part is an alert and the result
// false, and the previous output stays.
TEST(TProcNFeGerarXML, MissingPartIsReportedNotBuilt)
{
    struct Caso {
        QString nfe, prot, alerta;
    };
    const Caso casos[] = {
        {QString(), kProt, kAlertaSemNFe},
        {Nota(), QString(), kAlertaProtocolo},
        {u"<nfe/>"_s, kProt, kAlertaSemNFe},
        {u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>"_s, kProt, kAlertaSemNFe},
    };
    for (const Caso &c : casos) {
        TProcNFe p;
        p.Gerador.ArquivoFormatoXML = u"antes"_s;
        p.XML_NFe = c.nfe;
        p.XML_prot = c.prot;
        p.Versao = u"4.00"_s;
        EXPECT_FALSE(pcnProcNFe::GerarXML(p)) << Q(c.nfe);
        EXPECT_EQ(Q(p.Gerador.ListaDeAlertas), Q(QStringList{c.alerta}));
        EXPECT_EQ(Q(p.Gerador.ArquivoFormatoXML), "antes");
    }
}

class TProcNFeArquivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPasta = PastaTemporaria(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    QString Arquivo(const QString &nome, const QString &texto)
    {
        const QString caminho = fPasta + u'/' + nome;
        Gravar(caminho, texto);
        return caminho;
    }
    QString fPasta;
};

// The protocol made from the object's values: Id "ID" + nProt, the receipt
// with the authorising state's offset from layout 3.10 on.
TEST_F(TProcNFeArquivos, ProtocolFromValues)
{
    FusoFixo fuso(tzManual);
    struct Caso {
        const char16_t *versao;
        const char16_t *nProt;
        const char16_t *id;
        const char16_t *dhRecbto;
    };
    const Caso casos[] = {
        {u"4.00", u"135", u"ID135", u"2024-03-15T10:31:02-03:00"},
        {u"2.00", u"135", u"ID135", u"2024-03-15T10:31:02"},
        {u"4.00", u"ID135", u"ID135", u"2024-03-15T10:31:02-03:00"},
    };
    for (const Caso &c : casos) {
        TProcNFe p;
        p.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
        p.Versao = QString::fromUtf16(c.versao);
        p.nProt = QString::fromUtf16(c.nProt);
        p.tpAmb = taHomologacao;
        p.verAplic = u"SP_NFE_PL009_V4"_s;
        p.dhRecbto = DataHora(2024, 3, 15, 10, 31, 2);
        p.digVal = u"ZGlnZXN0"_s;
        p.cStat = 100;
        p.xMotivo = u"Autorizado o uso da NF-e"_s;
        ASSERT_TRUE(pcnProcNFe::GerarXML(p)) << Q(p.Gerador.ListaDeAlertas.join(u'\n'));
        EXPECT_EQ(Q(p.chNFe), Q(kChave));
        EXPECT_EQ(Q(p.XML_NFe), Q(Nota() + u"\r\n"_s));
        const QString prot = u"<protNFe versao=\""_s + p.Versao + u"\"><infProt Id=\""_s + QString::fromUtf16(c.id) +
                             u"\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"_s + kChave +
                             u"</chNFe><dhRecbto>"_s + QString::fromUtf16(c.dhRecbto) + u"</dhRecbto><nProt>"_s +
                             p.nProt +
                             u"</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e"
                             "</xMotivo><cMsg>0</cMsg><xMsg></xMsg></infProt></protNFe>"_s;
        EXPECT_EQ(Q(p.XML_prot), Q(prot));
        EXPECT_EQ(Q(p.Gerador.ArquivoFormatoXML),
                  Q(kDeclaracao + u"<nfeProc versao=\""_s + p.Versao +
                    u"\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s + Nota() + prot + u"</nfeProc>"_s));
    }
}

// The authorising state is verAplic's prefix, or for SV... the key's state.
TEST_F(TProcNFeArquivos, OffsetOfTheAuthorisingState)
{
    FusoFixo fuso(tzPCN);
    // A key of Amazonas (13), four hours behind.
    const QString nota = Nota().replace(kId, u"NFe13"_s + kId.mid(5));
    for (const auto &[verAplic, offset] : {std::pair{u"SVRS202403151030"_s, u"-04:00"_s},
                                           std::pair{u"SP_NFE_PL009_V4"_s, u"-03:00"_s},
                                           std::pair{u"AM4.00"_s, u"-04:00"_s}}) {
        TProcNFe p;
        p.PathNFe = Arquivo(u"nfe.xml"_s, nota);
        p.Versao = u"4.00"_s;
        p.nProt = u"1"_s;
        p.verAplic = verAplic;
        p.dhRecbto = DataHora(2024, 3, 15, 10, 31, 2);
        ASSERT_TRUE(pcnProcNFe::GerarXML(p));
        EXPECT_TRUE(p.XML_prot.contains(u"<dhRecbto>2024-03-15T10:31:02"_s + offset + u"</dhRecbto>"_s))
            << Q(verAplic) << ' ' << Q(p.XML_prot);
    }
}

// Values go into the protocol as XML text, so the document stays well formed.
TEST_F(TProcNFeArquivos, ProtocolValuesAreEscaped)
{
    FusoFixo fuso(tzManual);
    TProcNFe p;
    p.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
    p.Versao = u"4.00"_s;
    p.nProt = u"135"_s;
    p.xMotivo = u"Rejeição: <CNPJ> & \"IE\""_s;
    p.xMsg = u"a<b"_s;
    ASSERT_TRUE(pcnProcNFe::GerarXML(p));
    EXPECT_TRUE(p.XML_prot.contains(u"<xMotivo>Rejeição: &lt;CNPJ&gt; &amp; &quot;IE&quot;</xMotivo>"_s))
        << Q(p.XML_prot);
    EXPECT_TRUE(p.XML_prot.contains(u"<xMsg>a&lt;b</xMsg>"_s));

    const QString arquivo = Arquivo(u"proc.xml"_s, p.Gerador.ArquivoFormatoXML);
    QString saida;
    EXPECT_EQ(Executar(u"xmllint"_s, {u"--noout"_s, arquivo}, &saida), 0) << Q(saida);

    // And read back, the values are the same.
    TNFe nfe;
    LerDocumento(nfe, p.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(Q(nfe.procNFe.xMotivo), Q(p.xMotivo));
}

// A receipt answer: the protNFe of the document's key becomes the protocol,
// and the alerts of the others are dropped.
TEST_F(TProcNFeArquivos, ReceiptAnswerTakesTheDocumentsProtocol)
{
    const auto protocolo = [](const QString &chave, const QString &nProt) {
        return u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>"_s + chave + u"</chNFe><nProt>"_s + nProt +
               u"</nProt><cStat>100</cStat></infProt></protNFe>"_s;
    };
    const QString terceiro = protocolo(kChave, u"135240000000003"_s);
    const QString resposta = u"<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>\n"_s +
                             protocolo(u"35240311111111000191650010000000011000000011"_s, u"135240000000001"_s) +
                             u"\n"_s + protocolo(u"35240322222222000191650010000000011000000012"_s, QString()) +
                             u"\n"_s + terceiro + u"\n</retConsReciNFe>"_s;
    TProcNFe p;
    p.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
    p.PathRetConsReciNFe = Arquivo(u"recibo.xml"_s, resposta);
    p.Versao = u"4.00"_s;
    EXPECT_TRUE(pcnProcNFe::GerarXML(p));
    EXPECT_TRUE(p.Gerador.ListaDeAlertas.isEmpty());
    EXPECT_EQ(Q(p.nProt), "135240000000003");
    EXPECT_EQ(Q(p.XML_prot), Q(terceiro));
    EXPECT_EQ(Q(p.Gerador.ArquivoFormatoXML), Q(kDeclaracao + kInicioProc + Nota() + terceiro + u"</nfeProc>"_s));

    // A second call uses the texts the first one gathered.
    p.PathNFe.clear();
    EXPECT_TRUE(pcnProcNFe::GerarXML(p));
    // Emptied, the object gathers again; its alert lines name no group of
    // the document built before.
    p.XML_NFe.clear();
    p.XML_prot.clear();
    p.PathRetConsReciNFe.clear();
    p.nProt.clear();
    EXPECT_FALSE(pcnProcNFe::GerarXML(p));
    EXPECT_EQ(Q(p.Gerador.ListaDeAlertas), Q(QStringList{kAlertaArquivoNFe, kAlertaChave, kAlertaRespostas}));

    // A number set before the call does not make another document's
    // protocol this one's.
    TProcNFe q;
    q.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
    q.PathRetConsReciNFe =
        Arquivo(u"outro.xml"_s, protocolo(u"35240311111111000191650010000000011000000011"_s, u"135240000000001"_s));
    q.nProt = u"135240000000009"_s;
    q.Gerador.ArquivoFormatoXML = u"antes"_s;
    EXPECT_FALSE(pcnProcNFe::GerarXML(q));
    EXPECT_EQ(Q(q.Gerador.ListaDeAlertas), Q(QStringList{kAlertaProtocolo}));
    EXPECT_TRUE(q.XML_prot.isEmpty());
    EXPECT_EQ(Q(q.Gerador.ArquivoFormatoXML), "antes");
}

// A situation answer: the protocol is rebuilt from the infProt part, or for
// a cancellation status from the infCanc part.
TEST_F(TProcNFeArquivos, SituationAnswerRebuildsTheProtocol)
{
    struct Caso {
        const char *arquivo;
        const char16_t *protocolo;
    };
    const Caso casos[] = {
        {"OCA-l10n-brazil__mock__retConsSitNFe__autorizado.xml",
         u"<protNFe versao=\"4.00\"><infProt Id=\"ID126200000020426\"><tpAmb>2</tpAmb><verAplic>sefaz_mocked"
         "</verAplic><chNFe>26200124494200000106550010000010111352744151</chNFe><dhRecbto>2020-01-13T14:20:52-03:00"
         "</dhRecbto><nProt>126200000020426</nProt><digVal>YRn2TFuteCw8/KW0mwxQBQGurlI=</digVal><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt></protNFe>"},
        {"OCA-l10n-brazil__mock__retConsSitNFe__cancelado.xml",
         u"<protNFe versao=\"4.00\"><infProt Id=\"ID143060000295038\"><tpAmb>2</tpAmb><verAplic>sefaz_mocked"
         "</verAplic><chNFe>26200124494200000106550010000010111352744151</chNFe><dhRecbto>"
         "1969-12-31T21:00:01.000-03:00</dhRecbto><nProt>143060000295038</nProt><digVal></digVal><cStat>101"
         "</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt>"
         "</protNFe>"},
    };
    for (const Caso &c : casos) {
        TProcNFe p;
        p.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
        p.PathRetConsSitNFe = (vnftest::SharedDir() + "/samples/sefaz/") + QString::fromLatin1(c.arquivo);
        p.Versao = u"4.00"_s;
        EXPECT_TRUE(pcnProcNFe::GerarXML(p)) << Q(p.Gerador.ListaDeAlertas.join(u'\n'));
        EXPECT_EQ(Q(p.XML_prot), Q(QString::fromUtf16(c.protocolo))) << c.arquivo;
    }

    // An answer without a protocol (the document is unknown) builds nothing.
    TProcNFe p;
    p.PathNFe = Arquivo(u"nfe.xml"_s, Nota());
    p.PathRetConsSitNFe =
        (vnftest::SharedDir() + "/samples/sefaz/OCA-l10n-brazil__mock__retConsSitNFe__nao_consta_na_base.xml");
    p.Versao = u"4.00"_s;
    EXPECT_FALSE(pcnProcNFe::GerarXML(p));
    EXPECT_EQ(Q(p.Gerador.ListaDeAlertas), Q(QStringList{kAlertaProtocolo}));
}

TEST_F(TProcNFeArquivos, MissingFilesAreAlerts)
{
    const QString ausente = fPasta + u"/ausente.xml"_s;
    struct Caso {
        const char *nome;
        QString nfe, recibo, situacao;
        QStringList alertas;
    };
    const Caso casos[] = {
        {"no file at all", QString(), QString(), QString(), {kAlertaArquivoNFe, kAlertaChave, kAlertaRespostas}},
        {"an NF-e without a key", u"<NFe xmlns=\"x\"><infNFe versao=\"4.00\"/></NFe>"_s, QString(), QString(),
         {kAlertaChave, kAlertaRespostas}},
        {"no receipt file", Nota(), ausente, QString(),
         {Alerta(u"XR06"_s, u"PROTOCOLO"_s, u"PROTOCOLO"_s, u"Arquivo não encontrado"_s)}},
        {"no situation file", Nota(), QString(), ausente,
         {Alerta(u"XR06"_s, u"SITUAÇÃO"_s, u"SITUAÇÃO"_s, u"Arquivo não encontrado"_s)}},
        {"both answer paths: neither is read", Nota(), ausente, ausente, {kAlertaProtocolo}},
    };
    for (const Caso &c : casos) {
        TProcNFe p;
        if (!c.nfe.isEmpty())
            p.PathNFe = Arquivo(u"nfe.xml"_s, c.nfe);
        p.PathRetConsReciNFe = c.recibo;
        p.PathRetConsSitNFe = c.situacao;
        p.Versao = u"4.00"_s;
        EXPECT_FALSE(pcnProcNFe::GerarXML(p)) << c.nome;
        EXPECT_EQ(Q(p.Gerador.ListaDeAlertas), Q(c.alertas)) << c.nome;
        EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty()) << c.nome;
    }
}

// A document signed here with a certificate made here, joined with a
// protocol: the official schema accepts the nfeProc, and the signature
// verifies before and after.
TEST(TProcNFeAssinado, ValidatesAndKeepsTheSignature)
{
    const QString pasta = PastaTemporaria(u"nfe_proc_assinado"_s);
    const QString chave = pasta + u"/chave.pem"_s, certificado = pasta + u"/certificado.pem"_s;
    QString saida;
    ASSERT_EQ(Executar(u"openssl"_s,
                       {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, chave, u"-out"_s,
                        certificado, u"-days"_s, u"3650"_s, u"-subj"_s,
                        u"/C=BR/O=ICP-Brasil/CN=PMZ CENTRO NORTE S A:33657677000156"_s},
                       &saida),
              0)
        << Q(saida);

    // The unsigned NFC-e of the samples with the empty signature block.
    const QString id = u"NFe29181033657677000156650010001654399001654399"_s;
    QString modelo = LerUtf8(Amostra(u"sped-nfe__signNFe_modelo_65.xml"_s));
    ASSERT_FALSE(modelo.isEmpty());
    const qsizetype fim = modelo.lastIndexOf(u"</NFe>"_s);
    ASSERT_GT(fim, 0);
    modelo.insert(fim, FisDFeUtil::SignatureElement(id, true));
    const QString naoAssinado = pasta + u"/modelo.xml"_s, assinado = pasta + u"/assinado.xml"_s,
                  autorizado = pasta + u"/autorizado.xml"_s;
    Gravar(naoAssinado, modelo);
    ASSERT_EQ(Executar(u"xmlsec1"_s,
                       {u"--sign"_s, u"--privkey-pem"_s, chave + u',' + certificado, u"--id-attr:Id"_s, u"infNFe"_s,
                        u"--output"_s, assinado, naoAssinado},
                       &saida),
              0)
        << Q(saida);
    const QStringList verificar = {u"--verify"_s, u"--trusted-pem"_s, certificado, u"--id-attr:Id"_s, u"infNFe"_s};
    ASSERT_EQ(Executar(u"xmlsec1"_s, verificar + QStringList{assinado}, &saida), 0) << Q(saida);

    // As the engine does: the signed text without its declaration, and the
    // authority's protNFe.
    const QString textoAssinado = LerUtf8(assinado);
    TNFe lido;
    LerDocumento(lido, textoAssinado);
    ASSERT_FALSE(lido.signature.DigestValue.isEmpty());

    TProcNFe p;
    p.XML_NFe = FisUtil::RemoverDeclaracaoXML(textoAssinado);
    p.XML_prot = u"<protNFe versao=\"4.00\"><infProt Id=\"ID329180000123456\"><tpAmb>2</tpAmb>"
                 "<verAplic>SVRS201810011200</verAplic><chNFe>"_s +
                 id.mid(3) +
                 u"</chNFe><dhRecbto>2018-10-01T15:00:00-03:00</dhRecbto><nProt>329180000123456</nProt><digVal>"_s +
                 lido.signature.DigestValue +
                 u"</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"_s;
    p.Versao = u"4.00"_s;
    ASSERT_TRUE(pcnProcNFe::GerarXML(p)) << Q(p.Gerador.ListaDeAlertas.join(u'\n'));
    Gravar(autorizado, p.Gerador.ArquivoFormatoXML);

    // The NFe element is the signer's, byte for byte.
    const qsizetype inicioNFe = textoAssinado.indexOf(u"<NFe xmlns"_s);
    const qsizetype fimNFe = textoAssinado.indexOf(u"</NFe>"_s);
    ASSERT_TRUE(inicioNFe >= 0 && fimNFe > inicioNFe);
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.contains(textoAssinado.mid(inicioNFe, fimNFe + 6 - inicioNFe)));

    EXPECT_EQ(Executar(u"xmllint"_s,
                       {u"--noout"_s, u"--schema"_s,
                        (vnftest::SharedDir() + "/schemas/PL_009_V4/procNFe_v4.00.xsd"), autorizado},
                       &saida),
              0)
        << Q(saida);
    EXPECT_EQ(Executar(u"xmlsec1"_s, verificar + QStringList{autorizado}, &saida), 0) << Q(saida);

    // Read back, the authorised document gives the protocol and the signature.
    TNFe nfe;
    LerDocumento(nfe, p.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(Q(nfe.procNFe.nProt), "329180000123456");
    EXPECT_EQ(Q(nfe.signature.SignatureValue), Q(lido.signature.SignatureValue));
    EXPECT_EQ(nfe.Det.Count(), 2);

    // A changed byte inside the document breaks it, so the check means something.
    QString adulterado = p.Gerador.ArquivoFormatoXML;
    adulterado.replace(u"<nNF>165439</nNF>"_s, u"<nNF>165440</nNF>"_s);
    Gravar(autorizado, adulterado);
    EXPECT_NE(Executar(u"xmlsec1"_s, verificar + QStringList{autorizado}), 0);
}

} // namespace
