// Voiding a range of numbers against the local tax authority: the signed
// request, the stored ProcInutNFe and the checks made before sending.
#include "nfe/engine/nfe_inutilizacao.h"

#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The Id is the request's own data in fixed widths: state 35, year 24, CNPJ 11222333000181, model
// 65, series 001, first number 000000010 and last number 000000012. It has to change along with
// the values in Inutilizar.
const QString kId = u"ID35241122233300018165001000000010000000012"_s;

class InutilizacaoTest : public WebServicesTest {
protected:
    // The same object that Inutiliza works on, so the tests can read its answer fields after the
    // call, even when the call raised.
    TNFeInutilizacao &inu() { return ws().Inutilizacao(); }
    // The default CNPJ carries its punctuation on purpose: the tests expect the bare digits in the
    // request and in the Id.
    void Inutilizar(const QString &cnpj = u"11.222.333/0001-81"_s,
                    const QString &justificativa = u"Falha no sistema ao emitir"_s)
    {
        ws().Inutiliza(cnpj, justificativa, 2024, 65, 1, 10, 12);
    }
};

} // namespace

TEST_F(InutilizacaoTest, VoidingStoredAsProcInutNFe)
{
    // An ASSERT, because the lines below read the first recorded call and the stored file, which a
    // failed voiding may not have left.
    ASSERT_EQ(ErroDe([&] { Inutilizar(); }), u"<no error>") << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(inu().cStat(), 102);
    EXPECT_EQ(inu().xMotivo(), u"Inutilizacao de numero homologado");
    EXPECT_EQ(inu().Protocolo().size(), 15);
    EXPECT_EQ(inu().ID(), kId);
    EXPECT_EQ(inu().CNPJ, u"11222333000181");
    EXPECT_EQ(fis.Status(), stIdle);

    // The request went without its XML declaration and signed.
    const QString pedido = sefaz.Chamadas()[0].mensagem;
    EXPECT_TRUE(pedido.startsWith(u"<inutNFe "_s)) << Q(pedido.left(80));
    EXPECT_TRUE(pedido.contains(u"<CNPJ>11222333000181</CNPJ>"_s));

    const QString arquivo = inu().NomeArquivo();
    // mid(2) drops the letters "ID" and leaves the 41 digits that name the file.
    EXPECT_EQ(arquivo, fis.Configuracoes().Arquivos().GetPathInu() + u'/' + kId.mid(2) + u"-procInutNFe.xml"_s);
    const QByteArray gravado = LerBytes(arquivo);
    // The stored text holds one byte per character, so toLatin1 gives back the very bytes of the
    // file.
    EXPECT_EQ(gravado, inu().XML_ProcInutNFe().toLatin1());
    EXPECT_TRUE(gravado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
                                   "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe "))
        << gravado.left(200).toStdString();
    // The one declaration is the wrapper's; a second would mean that the request had kept its own
    // inside the document.
    EXPECT_EQ(gravado.count("<?xml"), 1);
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procInutNFe_v4.00.xsd"_s)), "");
    // The signature must still verify after the request was placed inside ProcInutNFe, which fails
    // if the wrapping alters the signed part.
    EXPECT_EQ(Q(Verificar(arquivo, u"infInut"_s, cert.caPem)), "");

    // The files of the call, under the digits of the Id.
    const QString prefixo = kId.mid(2);
    // Request and answer are each kept twice, with and without the SOAP envelope. The list is
    // compared whole, so an extra file fails the test too.
    EXPECT_EQ(Salvos(), (QStringList{prefixo + u"-inu-soap.xml"_s, prefixo + u"-inu.xml"_s,
                                     prefixo + u"-ped-inu-soap.xml"_s, prefixo + u"-ped-inu.xml"_s}));
}

TEST_F(InutilizacaoTest, ChecksMadeBeforeSending)
{
    // Each case breaks one rule. The first CNPJ differs from the valid one in its last check
    // digit, 80 for 81; the last text has 13 characters once trimmed.
    struct Caso {
        QString cnpj;
        QString justificativa;
        QString erro;
    } casos[] = {
        {u"11.222.333/0001-80"_s, u"Falha no sistema ao emitir"_s, u"CNPJ: 11222333000180, inválido."_s},
        {u"11222333000181"_s, u"   "_s,
         u"Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"_s},
        {u"11222333000181"_s, u"  14 caracteres "_s,
         u"A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(Q(c.erro));
        EXPECT_EQ(ErroDe([&] { Inutilizar(c.cnpj, c.justificativa); }), c.erro);
    }
    // Here CNPJ and justification are good, so the model is what stops the call, with the text
    // that DefinirURL throws.
    EXPECT_EQ(ErroDe([&] { ws().Inutiliza(u"11222333000181"_s, u"Falha no sistema ao emitir"_s, 2024, 59, 1, 1, 2); }),
              u"Modelo Inválido: 59");
    // Covers all the refusals above: none of them reached the server.
    EXPECT_TRUE(sefaz.Chamadas().empty());
    // 15 characters after trimming pass.
    inu().SetJustificativa(u"  123456789012345  "_s);
    EXPECT_EQ(inu().Justificativa(), u"123456789012345");
}

// 563 (the same range voided before) stores the voiding and still fails.
TEST_F(InutilizacaoTest, AlreadyVoidedRangeIsStoredAndRaises)
{
    sefaz.InutCStat = 563;
    sefaz.InutMotivo = u"Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa de inutilizacao"_s;
    // Adds the CNPJ level to the folder, which the path check below looks for.
    fis.Configuracoes().Arquivos().SepararPorCNPJ = true;
    // The error raised is the authority's own reason, unchanged.
    EXPECT_EQ(ErroDe([&] { Inutilizar(); }), sefaz.InutMotivo);
    EXPECT_EQ(inu().cStat(), 563);
    EXPECT_TRUE(inu().NomeArquivo().contains(u"/11222333000181/"_s)) << Q(inu().NomeArquivo());
    // The call failed, yet the record is on disk.
    EXPECT_TRUE(QFile::exists(inu().NomeArquivo()));
}

// The same range voided twice: the second answer (563) neither replaces nor
// touches the first record, which keeps its protocol; it goes under a name of
// its own.
TEST_F(InutilizacaoTest, SecondVoidingKeepsTheFirstRecord)
{
    ASSERT_EQ(ErroDe([&] { Inutilizar(); }), u"<no error>") << Linhas(sefaz.Erros());
    const QString primeiro = inu().NomeArquivo();
    const QString nProt = inu().Protocolo();
    ASSERT_EQ(nProt.size(), 15);
    // Taken before the second call, so that the comparison afterwards shows any rewrite of the
    // first file.
    const QByteArray antes = LerBytes(primeiro);
    ASSERT_TRUE(antes.contains("<nProt>" + nProt.toLatin1() + "</nProt>"));

    sefaz.InutCStat = 563;
    sefaz.InutMotivo = u"Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa de inutilizacao"_s;
    EXPECT_EQ(ErroDe([&] { Inutilizar(); }), sefaz.InutMotivo);
    EXPECT_EQ(inu().cStat(), 563);
    EXPECT_EQ(LerBytes(primeiro), antes);
    EXPECT_EQ(Q(ValidarArquivo(primeiro, u"procInutNFe_v4.00.xsd"_s)), "");
    // Both calls void the same range and so share one Id; the "-563" in the name is all that keeps
    // the second file off the first.
    const QString segundo = inu().NomeArquivo();
    EXPECT_EQ(segundo, fis.Configuracoes().Arquivos().GetPathInu() + u'/' + kId.mid(2) + u"-563-procInutNFe.xml"_s);
    EXPECT_TRUE(LerBytes(segundo).contains("<cStat>563</cStat>"));
}
