// The stored event document: a cancellation written, signed here, joined
// with the authority's registration as the event service stores it, checked
// against the official schemas and xmlsec1, and read back.
#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/ret_evento_nfe.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/xml/xml_reader.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace EngineTest;

namespace {

// The key the sample registration answer names.
const QString kChave = QStringLiteral("35200159594315000157550010000000022062777169");
const QString kAmostra = QStringLiteral("OCA-l10n-brazil__mock__retEnvEvento__nfe_cancelamento.xml");

class ProcEventoNFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test, so that tests may run side by side.
        fPasta = PastaTemporaria(u"proc_evento_"_qs +
                                 QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_EQ(Q(CriarCertificado(fPasta, fChavePrivada, fCertificado)), "");
        fGuardado.Assign(TimeZoneConf());
        TTimeZoneConf conf;
        conf.SetModoDeteccao(tzManual);
        conf.SetTimeZoneStr(QStringLiteral("-03:00"));
        TimeZoneConf().Assign(conf);

        lote.idLote = 202306110001;
        lote.Versao = QStringLiteral("1.00");
        TInfEvento &ev = lote.Evento.New()->InfEvento;
        ev.tpAmb = taHomologacao;
        ev.chNFe = kChave;
        ev.dhEvento = EncodeDateTime(2023, 7, 5, 16, 50, 0, 0);
        ev.tpEvento = teCancelamento;
        ev.nSeqEvento = 1;
        ev.detEvento.nProt = QStringLiteral("135200000000123");
        ev.detEvento.xJust = QStringLiteral("Cancelamento por erro de digitação");
    }
    void TearDown() override { TimeZoneConf().Assign(fGuardado); }

    // Writes the batch with the empty signature block and signs it; the
    // signed text, or empty with a test failure.
    QString LoteAssinado()
    {
        TInfEventoCollectionItem &item = lote.Evento[0];
        EXPECT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
        item.signature.URI = u'#' + item.InfEvento.id;
        EXPECT_TRUE(lote.GerarXML());
        Gravar(fPasta + u"/lote.xml"_qs, lote.Gerador.ArquivoFormatoXML);
        const QString erro =
            Assinar(fPasta + u"/lote.xml"_qs, fPasta + u"/assinado.xml"_qs, u"infEvento"_qs, fChavePrivada, fCertificado);
        EXPECT_EQ(Q(erro), "");
        return erro.isEmpty() ? LerUtf8(fPasta + u"/assinado.xml"_qs) : QString();
    }

    TEventoNFe lote;
    QString fPasta, fChavePrivada, fCertificado;

private:
    TTimeZoneConf fGuardado;
};

// The element's content as the event service takes it by position.
QString Elemento(const QString &texto, const QString &tag, int nivel = 1)
{
    pcnLeitor::TLeitor l;
    l.Arquivo = texto;
    if (nivel == 1)
        return l.rExtrai(1, tag);
    l.rExtrai(1, QStringLiteral("Signature"));
    return l.rExtrai(2, tag);
}

} // namespace

// The signer's values stored in the event's signature block and written
// again give a batch that still verifies and validates.
TEST_F(ProcEventoNFeTest, StoredSignatureValuesRewriteAVerifiableBatch)
{
    const QString assinado = LoteAssinado();
    ASSERT_FALSE(assinado.isEmpty());
    ASSERT_EQ(Q(Verificar(fPasta + u"/assinado.xml"_qs, u"infEvento"_qs, fCertificado)), "");

    pcnLeitor::TLeitor l;
    l.Arquivo = assinado;
    l.rExtrai(1, QStringLiteral("Signature"));
    pcnSignature::TSignature &s = lote.Evento[0].signature;
    s.DigestValue = l.rCampo(tcStr, QStringLiteral("DigestValue")).AsString();
    s.SignatureValue = l.rCampo(tcStr, QStringLiteral("SignatureValue")).AsString();
    s.X509Certificate = l.rCampo(tcStr, QStringLiteral("X509Certificate")).AsString();
    ASSERT_FALSE(s.SignatureValue.isEmpty());
    ASSERT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));

    Gravar(fPasta + u"/regravado.xml"_qs, lote.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(Q(Verificar(fPasta + u"/regravado.xml"_qs, u"infEvento"_qs, fCertificado)), "");
    EXPECT_EQ(Q(ValidarArquivo(fPasta + u"/regravado.xml"_qs, u"envEventoCancNFe_v1.00.xsd"_qs)), "");
}

TEST_F(ProcEventoNFeTest, StoredEventDocumentValidatesVerifiesAndReadsBack)
{
    const QString assinado = LoteAssinado();
    ASSERT_FALSE(assinado.isEmpty());
    const QString retWS = RespostaDecodificada(AmostraSefaz(kAmostra));

    // procEventoNFe as the event service builds it: the event's infEvento and
    // signature parts from the signed batch, the registration's infEvento
    // from the answer.
    pcnLeitor::TLeitor resposta;
    resposta.Arquivo = retWS;
    const QString registro = resposta.rExtrai(1, QStringLiteral("infEvento"));
    ASSERT_FALSE(registro.isEmpty());
    const QString documento =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"_qs +
        Elemento(assinado, u"infEvento"_qs) + u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"_qs +
        Elemento(assinado, u"SignedInfo"_qs, 2) + Elemento(assinado, u"SignatureValue"_qs, 2) +
        Elemento(assinado, u"KeyInfo"_qs, 2) + u"</Signature></evento><retEvento versao=\"1.00\">"_qs + registro +
        u"</retEvento></procEventoNFe>"_qs;
    const QString arquivo = fPasta + u'/' + FisUtil::OnlyNumber(lote.Evento[0].InfEvento.id) +
                            u"-procEventoNFe.xml"_qs;
    Gravar(arquivo, documento);

    // The schema's root is "procEventoNFe", as written.
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procEventoCancNFe_v1.00.xsd"_qs)), "");
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procEventoNFe_v1.00.xsd"_qs)), "");
    EXPECT_EQ(Q(Verificar(arquivo, u"infEvento"_qs, fCertificado)), "");

    TRetEventoNFe r;
    r.Leitor.Arquivo = documento;
    ASSERT_TRUE(r.LerXml());
    const TInfEvento &ev = r.InfEvento;
    EXPECT_EQ(Q(ev.id), Q(u"ID110111"_qs + kChave + u"01"_qs));
    EXPECT_EQ(ev.cOrgao(), 35);
    EXPECT_EQ(ev.tpAmb, taHomologacao);
    EXPECT_EQ(Q(ev.CNPJ), "59594315000157");
    EXPECT_EQ(Q(ev.chNFe), Q(kChave));
    EXPECT_EQ(Q(pcnAuxiliar::DateTimeTodh(ev.dhEvento)), "2023-07-05T16:50:00");
    EXPECT_EQ(ev.tpEvento, teCancelamento);
    EXPECT_EQ(ev.nSeqEvento, 1);
    EXPECT_EQ(Q(ev.versaoEvento), "1.00");
    EXPECT_EQ(Q(ev.detEvento.descEvento), "Cancelamento");
    EXPECT_EQ(Q(ev.detEvento.nProt), "135200000000123");
    EXPECT_EQ(Q(ev.detEvento.xJust), "Cancelamento por erro de digitacao");
    // No xCondUso in a cancellation: the correction-letter conditions.
    EXPECT_EQ(Q(ev.detEvento.xCondUso()), Q(TDetEvento::CondicoesDeUsoCCe()));
    EXPECT_EQ(Q(r.signature.URI), Q(u'#' + ev.id));
    EXPECT_FALSE(r.signature.DigestValue.isEmpty());
    EXPECT_FALSE(r.signature.SignatureValue.isEmpty());
    EXPECT_FALSE(r.signature.X509Certificate.isEmpty());

    EXPECT_EQ(Q(r.versao), "1.00");
    ASSERT_EQ(r.retEvento.Count(), 1);
    const TRetInfEvento &reg = r.retEvento[0].RetInfEvento;
    EXPECT_EQ(reg.cStat, 135);
    EXPECT_EQ(Q(reg.nProt), "141190000382704");
    EXPECT_EQ(Q(reg.CNPJDest), "08474768000290");
    EXPECT_EQ(reg.tpEvento, teCancelamento);
    EXPECT_EQ(Q(reg.XML), Q(registro));
}
