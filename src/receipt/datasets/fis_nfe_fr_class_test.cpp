// The receipt data sets: construction from the field tables, the
// municipality names, identification, issuer, recipient, places, carrier,
// vehicle and volumes, on the public samples and on documents built here.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "receipt/receipt_test_support.h"
#include "receipt/text/fis_nfe_danfe_class.h"
#include "testing/time_zone.h"

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;
using namespace ReceiptTest;

namespace {

// Checks the receipt data sets by loading a document and comparing field texts, null states and
// row counts. The shared path is Carregar: it hands the document to fr, refills the sets and
// returns one field, after which further Texto or Campo calls read the same load. Changes to the
// document or to danfe's settings therefore show only after another Carregar. Documents come from
// sample XML files or from Documento, which takes the model, 55 for an NF-e or 65 for an NFC-e,
// and optionally an item count. gtest builds a new fixture for each test, so settings do not carry
// over.
class FRClass : public ::testing::Test {
protected:
    QString Carregar(TNFe &doc, TDataSetReciboId id, const char *campo)
    {
        fr.SetNFe(&doc);
        fr.CarregaDadosNFe();
        return Texto(fr, id, campo);
    }
    // Declared before fr because fr takes its address as owner: members are built in declaration
    // order and destroyed in reverse.
    TFisNFeDANFEClass danfe{nullptr};
    TFisNFeFRClass fr{&danfe};
    TNFe nfe;
};

TEST_F(FRClass, HeaderExample)
{
    Documento(nfe, 65);
    EXPECT_EQ(Carregar(nfe, drDestinatario, "Consumidor"), u"CONSUMIDOR NÃO IDENTIFICADO"_s);
    EXPECT_EQ(TFisNFeFRClass::CollateBr(u"São José d'Oeste"_s), u"SAO JOSE D'OESTE"_s);
}

TEST_F(FRClass, DataSetsFromTheirFieldTables)
{
    // The constructor itself throws on a null owner, so it runs inside a lambda and ErroDe hands
    // back the message to compare.
    EXPECT_EQ(ErroDe<EFisNFeException>([] { TFisNFeFRClass semDono(nullptr); }),
              u"AOwner deve ser do tipo TFisDFeDANFeReport"_s);
    EXPECT_EQ(fr.DANFEClassOwner(), &danfe);
    EXPECT_THROW(fr.CarregaDadosNFe(), EFisNFeException);   // no document set
    int total = 0;
    for (const TDataSetRecibo &d : kDataSetsRecibo) {
        TClientDataSet *ds = fr.DataSetPorNome(QString::fromUtf16(d.Nome));
        // Looking a set up by name and by id must give the same object, not an equal copy. ASSERT
        // stops here on a mismatch, before ds is used further.
        ASSERT_EQ(ds, &fr.DataSet(d.Id));
        // A set is open exactly when its table has fields, even though the load attempted above
        // threw. Eventos and Inutilizacao have empty tables and stay closed.
        EXPECT_EQ(ds->Active(), !d.Campos.empty()) << Q(ds->Name());
        // The counts must agree before the loop below, which indexes the definitions by the
        // table's positions.
        ASSERT_EQ(ds->FieldDefs().Count(), int(d.Campos.size()));
        for (size_t i = 0; i < d.Campos.size(); ++i) {
            const TFieldDef &def = ds->FieldDefs().Items(int(i));
            EXPECT_EQ(def.Name, QString::fromUtf16(d.Campos[i].Nome));
            EXPECT_EQ(def.DataType, d.Campos[i].Tipo);
            EXPECT_EQ(def.Size, d.Campos[i].Tamanho);
        }
        total += int(d.Campos.size());
    }
    EXPECT_EQ(std::size(kDataSetsRecibo), 18u);
    EXPECT_EQ(std::size(kOrdemRelatorio), 18u);
    // One term for each set that has fields, in creation order, 233 in total; 14 appears twice
    // because both places share one table. Adding or removing a field means changing its term
    // here.
    EXPECT_EQ(total, 24 + 20 + 15 + 43 + 38 + 4 + 25 + 7 + 3 + 6 + 5 + 6 + 14 + 14 + 3 + 6);
    // An unknown name gives a null pointer, not an exception, so callers have to test the result.
    EXPECT_EQ(fr.DataSetPorNome(u"Nada"_s), nullptr);
}

// The rule is one output character for each input character: accented letters lose the accent,
// letters become capitals, and the straight apostrophe and hyphen stay. The typographic
// apostrophe, brackets, full stop and Ø become blanks, so "(SP)." ends as a blank, SP and two
// blanks.
TEST_F(FRClass, CollateBr)
{
    const struct {
        QString nome, esperado;
    } casos[] = {
        {u"São José d'Oeste"_s, u"SAO JOSE D'OESTE"_s},
        {u"Itaú de Minas"_s, u"ITAU DE MINAS"_s},
        {u"Embu-Guaçu"_s, u"EMBU-GUACU"_s},
        {u"ÀÁÂÃÄÅàáâãäå ÇçÈËèëÌÏìïÑñÒÖòöÙÜùü ÝýÿYy"_s, u"AAAAAAAAAAAA CCEEEEIIIINNOOOOUUUU YYYYY"_s},
        {u"Santa Bárbara d’Oeste (SP)."_s, u"SANTA BARBARA D OESTE  SP  "_s},   // others: blanks
        {u"Ø5"_s, u" 5"_s},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TFisNFeFRClass::CollateBr(c.nome), c.esperado) << Q(c.nome);
        // Characters are replaced and never dropped, so even "Ø5" keeps its length of 2.
        EXPECT_EQ(TFisNFeFRClass::CollateBr(c.nome).size(), c.nome.size());
    }
}

TEST_F(FRClass, IdentificationOfTheAuthorisedSample)
{
    // Set before the sample is read, so the expected dates and the 15:14:00 do not depend on the
    // zone of the machine running the test.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    LerAmostra(nfe, u"sped-nfe__nfe_layout4_com_prot.xml"_s);
    fr.SetNFe(&nfe);
    fr.CarregaDadosNFe();
    const struct {
        const char *campo;
        QString esperado;
    } campos[] = {
        {"Id", u"43180906929383000163550010000000261000010301"_s},
        {"Versao", u"4"_s},
        {"Chave", u"4318 0906 9293 8300 0163 5500 1000 0000 2610 0001 0301"_s},
        {"Mod_", u"55"_s},
        {"Serie", u"1"_s},
        {"NNF", u"000.000.026"_s},
        {"DEmi", u"25/09/2018"_s},
        {"DSaiEnt", u"25/09/2018"_s},
        {"HoraSaida", u"15:14:00"_s},
        {"TpAmb", u"2"_s},
        {"MensagemFiscal", QString()},
        {"URL", QString()},
    };
    // The key's 44 digits are printed in eleven groups of four, 54 characters with the blanks,
    // while Id keeps the bare digits. Number 26 is padded to nine digits with dots. TpAmb is 2,
    // homologation, yet MensagemFiscal stays empty because the model is 55.
    for (const auto &c : campos)
        EXPECT_EQ(Texto(fr, drIdentificacao, c.campo), c.esperado) << c.campo;
    EXPECT_EQ(Texto(fr, drEmitente, "CNPJ"), u"06.929.383/0001-63"_s);
    EXPECT_EQ(Texto(fr, drEmitente, "XMun"), u"SAPIRANGA"_s);
    EXPECT_EQ(Texto(fr, drDestinatario, "CNPJCPF"), u"58.716.523/0001-19"_s);
    EXPECT_EQ(Texto(fr, drDestinatario, "Consumidor"), QString());   // model 55
    EXPECT_EQ(Texto(fr, drTransportador, "ModFrete"), u"9 - SEM FRETE"_s);
}

TEST_F(FRClass, IssueAndExitTimes)
{
    Documento(nfe, 55);
    // A date with no time part still fills DSaiEnt but leaves HoraSaida empty, so midnight is
    // treated as "no hour given" and is not printed as 00:00:00.
    nfe.Ide.dSaiEnt = EncodeDate(2024, 3, 16);   // midnight exactly
    EXPECT_EQ(Carregar(nfe, drIdentificacao, "HoraSaida"), QString());
    EXPECT_EQ(Texto(fr, drIdentificacao, "DSaiEnt"), u"16/03/2024"_s);
    EXPECT_EQ(Texto(fr, drIdentificacao, "DEmi"), u"15/03/2024"_s);
    nfe.Ide.dSaiEnt = TDateTime();
    EXPECT_EQ(Carregar(nfe, drIdentificacao, "DSaiEnt"), QString());
    // Under layout 2.00 the exit hour comes from its own field, hSaiEnt. It is printed here
    // although dSaiEnt is still empty from the step above.
    nfe.infNFe.Versao = 2.00;
    nfe.Ide.hSaiEnt = EncodeTime(8, 15, 0, 0);
    EXPECT_EQ(Carregar(nfe, drIdentificacao, "HoraSaida"), u"08:15:00"_s);

    TNFe nfce;
    Documento(nfce, 65);
    // Model 65 prints the issue time after the date, where model 55 printed the date alone. The 19
    // characters fill the DEmi field exactly.
    EXPECT_EQ(Carregar(nfce, drIdentificacao, "DEmi"), u"15/03/2024 10:30:00"_s);
}

TEST_F(FRClass, FiscalMessageOfAnNFCe)
{
    const QString contingencia = u"EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização"_s;
    const QString homologacao = u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s;
    // Two independent conditions build the message. Off-line issue without a protocol number adds
    // the contingency text, and homologation adds its own; when both hold, a blank line separates
    // them. When neither holds, a fixed placeholder is printed. The second case shows that a
    // protocol number removes the contingency part.
    const struct {
        TpcnTipoEmissao tpEmis;
        TpcnTipoAmbiente tpAmb;
        const char16_t *nProt;
        QString esperado;
    } casos[] = {
        {teOffLine, taHomologacao, u"", contingencia + u"\r\n\r\n"_s + homologacao},
        {teOffLine, taHomologacao, u"135240000000001", homologacao},
        {teNormal, taHomologacao, u"", homologacao},
        {teOffLine, taProducao, u"", contingencia},
        {teNormal, taProducao, u"135240000000001", u"ÁREA DE MENSAGEM FISCAL"_s},
    };
    for (const auto &c : casos) {
        // A new document for each case, so no protocol or issue type is carried over from the case
        // before.
        TNFe doc;
        Documento(doc, 65);
        doc.Ide.tpEmis = c.tpEmis;
        doc.Ide.tpAmb = c.tpAmb;
        doc.procNFe.nProt = QString::fromUtf16(c.nProt);
        EXPECT_EQ(Carregar(doc, drIdentificacao, "MensagemFiscal"), c.esperado) << int(c.tpEmis);
    }
    TNFe amostra;
    LerAmostra(amostra, u"sped-nfe__nfce_com_qrcode.xml"_s);   // offline, homologation, not authorised
    EXPECT_EQ(Carregar(amostra, drIdentificacao, "MensagemFiscal"), contingencia + u"\r\n\r\n"_s + homologacao);
    EXPECT_EQ(Texto(fr, drIdentificacao, "URL"), u"http://hinternet.sefaz.ba.gov.br/nfce/consulta"_s);
}

TEST_F(FRClass, ConsultationAddressFromTheServicesTable)
{
    TFisNFe fis(nullptr);
    danfe.SetFisNFe(&fis);
    Documento(nfe, 65);
    // With no address in the document itself, the load has to ask the linked component, using the
    // state, the environment and the version.
    nfe.infNFeSupl.urlChave.clear();
    const QString esperado = fis.GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, 4.00);
    // Without this guard, an empty table entry would let the comparison below pass on two empty
    // strings.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(Carregar(nfe, drIdentificacao, "URL"), esperado);
    // fis is local and is destroyed before danfe, a fixture member, so the link is undone while
    // both still exist.
    danfe.SetFisNFe(nullptr);
}

TEST_F(FRClass, ConsumerOfAnNFCe)
{
    // Eleven digits are labelled CPF and fourteen CNPJ; the foreign identity is used when CNPJCPF
    // is empty. The name is trimmed, and address lines are separated by a bare carriage return.
    const struct {
        const char16_t *cnpjcpf, *estrangeiro, *nome, *lgr, *cpl, *mun;
        QString esperado;
    } casos[] = {
        {u"", u"", u"", u"", u"", u"", u"CONSUMIDOR NÃO IDENTIFICADO"_s},
        {u"12345678909", u"", u" JOAO DA SILVA ", u"", u"", u"", u"CONSUMIDOR CPF: 123.456.789-09 JOAO DA SILVA"_s},
        {u"11222333000181", u"", u"LOJA", u"RUA A", u"SALA 2", u"Itaú de Minas",
         u"CONSUMIDOR CNPJ: 11.222.333/0001-81 LOJA\rRUA A, 10\rSALA 2\rCENTRO - ITAU DE MINAS/MG"_s},
        {u"", u"AB123", u"JOHN", u"", u"", u"", u"ESTRANGEIRO: AB123 JOHN"_s},
    };
    for (const auto &c : casos) {
        TNFe doc;
        Documento(doc, 65);
        doc.Dest.CNPJCPF = QString::fromUtf16(c.cnpjcpf);
        doc.Dest.idEstrangeiro = QString::fromUtf16(c.estrangeiro);
        doc.Dest.xNome = QString::fromUtf16(c.nome);
        TenderDest &e = doc.Dest.EnderDest;
        // The street decides whether an address is printed. The number, district and state are set
        // in every case below, yet the cases with an empty xLgr show none of them.
        e.xLgr = QString::fromUtf16(c.lgr);
        e.nro = u"10"_s;
        e.xCpl = QString::fromUtf16(c.cpl);
        e.xBairro = u"CENTRO"_s;
        e.xMun = QString::fromUtf16(c.mun);
        e.UF = u"MG"_s;
        EXPECT_EQ(Carregar(doc, drDestinatario, "Consumidor"), c.esperado) << Q(doc.Dest.CNPJCPF);
    }
    // The sets still hold the last case, the foreign buyer, whose identity also goes unformatted
    // into CNPJCPF. The loop's document is already gone, so just the loaded rows can be read here.
    EXPECT_EQ(Texto(fr, drDestinatario, "CNPJCPF"), u"AB123"_s);
    EXPECT_EQ(Texto(fr, drIdentificacao, "MensagemFiscal").isEmpty(), false);

    // An NF-e leaves the NFC-e fields empty whatever the recipient holds.
    Documento(nfe, 55);
    nfe.Dest.CNPJCPF = u"12345678909"_s;
    EXPECT_EQ(Carregar(nfe, drDestinatario, "Consumidor"), QString());
    EXPECT_EQ(Texto(fr, drIdentificacao, "MensagemFiscal"), QString());
    EXPECT_EQ(Texto(fr, drIdentificacao, "URL"), QString());
    EXPECT_EQ(Texto(fr, drDestinatario, "CNPJCPF"), u"123.456.789-09"_s);
}

TEST_F(FRClass, IssuerAddressBlock)
{
    Documento(nfe, 65);
    TEmit &e = nfe.Emit;
    e.xFant = u"FANTASIA"_s;
    e.EnderEmit.xCpl = u"LOJA 1"_s;
    e.EnderEmit.xMun = u"São Paulo"_s;
    danfe.Fax = u"1133334444"_s;
    danfe.Site = u" www.loja.com.br "_s;
    danfe.Email = u"loja@loja.com.br"_s;
    // Called for the load alone; the returned CNPJ is not needed.
    Carregar(nfe, drEmitente, "CNPJ");
    EXPECT_EQ(Texto(fr, drEmitente, "XMun"), u"SAO PAULO"_s);
    EXPECT_EQ(Texto(fr, drEmitente, "DESCR_CST"), u"CSOSN"_s);
    EXPECT_EQ(Texto(fr, drEmitente, "XNome"), e.xNome);
    const QString bloco = Texto(fr, drEmitente, "DADOS_ENDERECO");
    // The block is checked in three pieces: street, number and complement first, then town, state
    // and CEP, and finally fax, site and e-mail. The fax 1133334444 becomes (11)3333-4444 and the
    // blanks around the site are trimmed.
    EXPECT_TRUE(bloco.startsWith(e.EnderEmit.xLgr + u", "_s + e.EnderEmit.nro + u", LOJA 1 - "_s)) << Q(bloco);
    EXPECT_TRUE(bloco.contains(u" - SAO PAULO - SP - CEP: "_s + Texto(fr, drEmitente, "CEP") + u"\r Fone: "_s));
    EXPECT_TRUE(bloco.endsWith(u" - FAX: (11)3333-4444\rwww.loja.com.br\rloja@loja.com.br"_s)) << Q(bloco);

    // With this setting the trade name takes the place of the company name in XNome. The tax
    // regime set next switches the column title from CSOSN to CST.
    danfe.ImprimeNomeFantasia = true;
    e.CRT = crtRegimeNormal;
    EXPECT_EQ(Carregar(nfe, drEmitente, "XNome"), u"FANTASIA"_s);
    EXPECT_EQ(Texto(fr, drEmitente, "DESCR_CST"), u"CST"_s);
}

TEST_F(FRClass, PlacesCarrierVehicleAndVolumes)
{
    Documento(nfe, 55);
    Carregar(nfe, drLocalRetirada, "CNPJ");
    // Places and volumes without data get no row at all, while the carrier and the vehicle get one
    // row each even when nothing was filled in.
    EXPECT_TRUE(fr.DataSet(drLocalRetirada).IsEmpty());
    EXPECT_TRUE(fr.DataSet(drLocalEntrega).IsEmpty());
    EXPECT_TRUE(fr.DataSet(drVolumes).IsEmpty());
    EXPECT_EQ(fr.DataSet(drTransportador).RecordCount(), 1);
    EXPECT_EQ(fr.DataSet(drVeiculo).RecordCount(), 1);

    nfe.Entrega.xLgr = u"RUA DA ENTREGA"_s;
    nfe.Entrega.CNPJCPF = u"11222333000181"_s;
    nfe.Entrega.xMun = u"Itaú de Minas"_s;
    // A CEP of five digits is completed with zeros on the right: 37975 prints as 37975-000.
    nfe.Entrega.CEP = 37975;
    nfe.Transp.veicTransp.placa = u"ABC1D23"_s;
    TVolCollectionItem &v = *nfe.Transp.Vol.New();
    v.qVol = 3;
    v.esp = u"CAIXA"_s;
    v.pesoB = Currency::FromDouble(12.5);
    nfe.Transp.Vol.New()->qVol = 1;
    Carregar(nfe, drLocalEntrega, "CNPJ");
    ASSERT_EQ(fr.DataSet(drLocalEntrega).RecordCount(), 1);
    EXPECT_EQ(Texto(fr, drLocalEntrega, "CNPJ"), u"11.222.333/0001-81"_s);
    EXPECT_EQ(Texto(fr, drLocalEntrega, "XMun"), u"ITAU DE MINAS"_s);
    EXPECT_EQ(Texto(fr, drLocalEntrega, "CEP"), u"37975-000"_s);
    // The place filler leaves this field unassigned, which is checked as null and not merely as an
    // empty text.
    EXPECT_TRUE(Campo(fr, drLocalEntrega, "CPais").IsNull());
    EXPECT_TRUE(fr.DataSet(drLocalRetirada).IsEmpty());
    EXPECT_EQ(Texto(fr, drVeiculo, "PLACA"), u"ABC1D23"_s);
    ASSERT_EQ(fr.DataSet(drVolumes).RecordCount(), 2);
    // The cursor has to be moved to the first row before reading, since the set holds two volumes
    // and the values below belong to the first.
    fr.DataSet(drVolumes).First();
    EXPECT_EQ(Campo(fr, drVolumes, "QVol").AsFloat(), 3);
    // 12.5 has an exact binary form, so comparing for equality is reliable here.
    EXPECT_EQ(Campo(fr, drVolumes, "PesoB").AsFloat(), 12.5);
    EXPECT_EQ(Texto(fr, drVolumes, "Esp"), u"CAIXA"_s);
}

TEST_F(FRClass, ASecondDocumentLeavesNoRowOfTheFirst)
{
    Documento(nfe, 55, 3);
    // A street alone is enough to give each place its row.
    nfe.Retirada.xLgr = u"RUA"_s;
    nfe.Entrega.xLgr = u"RUA"_s;
    nfe.Transp.Vol.New()->qVol = 2;
    nfe.Cobr.Fat.nFat = u"1"_s;
    TDupCollectionItem &dup = *nfe.Cobr.Dup.New();
    dup.nDup = u"001"_s;
    dup.vDup = Currency(10);
    nfe.pag.vTroco = Currency(1);
    danfe.ExibeCampoDePagamento = eipQuadro;
    Carregar(nfe, drIdentificacao, "Id");
    // Proves that the first load really filled these sets; otherwise the zero counts after the
    // second load would show nothing.
    for (TDataSetReciboId id : {drDadosProdutos, drVolumes, drDuplicatas, drFatura, drPagamento, drLocalRetirada,
                                drLocalEntrega})
        EXPECT_GT(fr.DataSet(id).RecordCount(), 0) << Q(fr.DataSet(id).Name());

    TNFe nfce;
    Documento(nfce, 65, 1);
    Carregar(nfce, drIdentificacao, "Id");
    // Sixteen of the eighteen sets: the two without fields are closed and are checked separately
    // below. DadosProdutos must fall from three rows to one, not grow to four.
    const struct {
        TDataSetReciboId id;
        int linhas;
    } esperado[] = {
        {drIdentificacao, 1}, {drEmitente, 1},       {drDestinatario, 1}, {drDadosProdutos, 1},
        {drParametros, 1},    {drDuplicatas, 0},     {drCalculoImposto, 1}, {drTransportador, 1},
        {drVeiculo, 1},       {drVolumes, 0},        {drISSQN, 1},        {drFatura, 0},
        {drLocalRetirada, 0}, {drLocalEntrega, 0},   {drInformacoesAdicionais, 1}, {drPagamento, 1},
    };
    for (const auto &e : esperado)
        EXPECT_EQ(fr.DataSet(e.id).RecordCount(), e.linhas) << Q(fr.DataSet(e.id).Name());
    EXPECT_EQ(Texto(fr, drIdentificacao, "Mod_"), u"65"_s);
    EXPECT_FALSE(fr.DataSet(drEventos).Active());
    EXPECT_FALSE(fr.DataSet(drInutilizacao).Active());
}

} // namespace
