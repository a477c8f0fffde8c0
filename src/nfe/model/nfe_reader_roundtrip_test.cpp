// Writer and reader agree: a document written, read back into a new model
// and written again gives the same bytes. Over the writer's fixtures (bare,
// authorised, older layouts), every ICMS situation and a document of every
// product detail and item tax.
#include "nfe/model/nfe_reader_test_support.h"

#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/model/nfe_writer_items_test_support.h"
#include "testing/qstring_printer.h"

#include <functional>

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

// Currency keeps four decimal places, so the short decimals used below convert without losing
// digits.
Currency V(double v) { return Currency::FromDouble(v); }

// Written, read into a new model, written again: the same bytes.
void ConferirIda(const std::function<void(TNFe &)> &montar, const char *nome)
{
    // Both models are local to the call, so no value carries over from one document to the next.
    TNFe original;
    montar(original);
    const QString xml = NFeItensTeste::Escrever(original).xml;
    // Two empty texts would compare equal and prove nothing, so an empty first writing stops here.
    // The ASSERT leaves this helper alone, and the caller's loop goes on to its next document.
    ASSERT_FALSE(xml.isEmpty()) << nome;

    // Starts from the defaults, so a value the reader misses is still at its default when the
    // second writing runs and shows up as a difference. A value the writer leaves out of the first
    // text is missing from both and goes unnoticed.
    TNFe lido;
    LerDocumento(lido, xml);
    EXPECT_EQ(Q(NFeItensTeste::Escrever(lido).xml), Q(xml)) << nome;
}

// The authority's answer, with a message of the authority.
void Autorizar(TNFe &nfe)
{
    // The qualification is needed: inside the unnamed namespace this one-argument overload hides
    // the helper that the using directive brings in.
    NFeReaderTest::Autorizar(nfe, u"SP_NFE_PL009_V4"_s, EncodeDateTime(2024, 3, 15, 10, 31, 2, 0), u"135240000000001"_s);
    nfe.procNFe.cMsg = 200;
    // The ampersand has to be escaped on writing and restored on reading, or the second text
    // differs.
    nfe.procNFe.xMsg = u"Mensagem & aviso"_s;
}

// Each fixture makes four round trips: as built, with the authority's answer, as layout 3.10 and
// as layout 2.00. With four fixtures that is sixteen documents.
TEST(TNFeRRoundTrip, WriterFixtures)
{
    using Montar = void (*)(TNFe &);
    // Plain function pointers hold the fixtures. The two lambdas fix the item count and convert to
    // the same pointer type because they capture nothing; a capturing lambda would not fit in this
    // table.
    const std::pair<const char *, Montar> fixtures[] = {
        {"NFCeDinheiroCartao", NFeFixtures::NFCeDinheiroCartao},
        {"NFeCompleta", NFeFixtures::NFeCompleta},
        {"NFCeItens", [](TNFe &n) { NFeFixtures::NFCeItens(n, 12); }},
        {"NFeItens", [](TNFe &n) { NFeFixtures::NFeItens(n, 6); }},
    };
    for (const auto &fixture : fixtures) {
        const char *nome = fixture.first;
        const Montar montar = fixture.second;
        ConferirIda(montar, nome);
        // Capturing by reference is fine because ConferirIda calls the function before it returns.
        // The fixture runs first and the authority's answer is added to the finished document.
        ConferirIda(
            [&](TNFe &n) {
                montar(n);
                Autorizar(n);
            },
            nome);
        // The version is set after the fixture has run, so it replaces whatever version the
        // fixture chose.
        for (double versao : {3.10, 2.00}) {
            ConferirIda(
                [&](TNFe &n) {
                    montar(n);
                    n.infNFe.Versao = versao;
                },
                nome);
        }
    }
}

// Every ICMS situation of both regimes, each with every amount filled.
TEST(TNFeRRoundTrip, EveryICMSSituation)
{
    // Fills the amounts without looking at the situation. The writer then picks those that belong
    // to the group it writes, so one filler serves both the CST and the CSOSN loop.
    const auto preencher = [](TICMS &t) {
        t.orig = oeEstrangeiraAdquiridaBrasil;
        t.modBC = dbiValorOperacao;
        t.modBCST = dbisMargemValorAgregado;
        t.motDesICMS = mdiOutros;
        t.UFST = u"RJ"_s;
        // A new amount in TICMS has to be added to this list, otherwise the loops below leave it
        // at its default and do not test it.
        Currency *valores[] = {
            &t.pRedBC,     &t.vBC,        &t.pICMS,      &t.vICMS,        &t.pMVAST,      &t.pRedBCST,
            &t.vBCST,      &t.pICMSST,    &t.vICMSST,    &t.pBCOp,        &t.vBCSTRet,    &t.vICMSSTRet,
            &t.pCredSN,    &t.vCredICMSSN, &t.vBCSTDest, &t.vICMSSTDest,  &t.vICMSDeson,  &t.vICMSOp,
            &t.pDif,       &t.vICMSDif,   &t.vBCFCP,     &t.pFCP,         &t.vFCP,        &t.vBCFCPST,
            &t.pFCPST,     &t.vFCPST,     &t.vBCFCPSTRet, &t.pFCPSTRet,   &t.vFCPSTRet,   &t.pST,
            &t.pRedBCEfet, &t.vBCEfet,    &t.pICMSEfet,  &t.vICMSEfet,    &t.vICMSSubstituto,
        };
        // Counting from 1 keeps zero out, and each field gets its own value: 1.25, 2.50, 3.75 and
        // so on up to 43.75 for the 35th. Two amounts swapped by the reader therefore give a
        // different text. Multiples of 1.25 are exact in a double and fit in two decimals.
        int n = 1;
        for (Currency *v : valores)
            *v = V(n++ * 1.25);
    };
    // Walks the enumeration by its integer values, so a situation added between these two ends is
    // tested without a change here, while one added after cstRep60 is not.
    for (int cst = cst00; cst <= cstRep60; ++cst) {
        // No group of their own; the other-state value is written with CST 90,
        // which reads back as 90.
        if (cst == cstVazio || cst == cstICMSSN || cst == cstICMSOutraUF)
            continue;
        ConferirIda(
            [&](TNFe &nfe) {
                NFeItensTeste::DocumentoDeUmItem(nfe, [&](TNFe &n, TDetCollectionItem &item) {
                    n.Emit.CRT = crtRegimeNormal;
                    preencher(item.Imposto.ICMS);
                    // preencher leaves the situation itself alone, so this assignment alone
                    // decides which group is written.
                    item.Imposto.ICMS.CST = TpcnCSTIcms(cst);
                });
            },
            qPrintable(u"CST "_s + CSTICMSToStr(TpcnCSTIcms(cst)) + u' ' + QString::number(cst)));
    }
    // Unlike the CST loop, this one skips no value between its two ends.
    for (int csosn = csosn101; csosn <= csosn900; ++csosn) {
        ConferirIda(
            [&](TNFe &nfe) {
                NFeItensTeste::DocumentoDeUmItem(
                    nfe,
                    [&](TNFe &n, TDetCollectionItem &item) {
                        n.Emit.CRT = crtSimplesNacional;
                        preencher(item.Imposto.ICMS);
                        item.Imposto.ICMS.CSOSN = TpcnCSOSNIcms(csosn);
                    },
                    65);
            },
            qPrintable(u"CSOSN "_s + CSOSNIcmsToStr(TpcnCSOSNIcms(csosn))));
    }
}

// Items with every product detail and the other item taxes; an NF-e with
// the places, references and closing groups the fixtures leave out.
TEST(TNFeRRoundTrip, ProductDetailsItemTaxesAndClosingGroups)
{
    // One document holds nine items, each with a different detail or tax. A detail the reader
    // attached to the wrong item would change the second text.
    ConferirIda(
        [](TNFe &nfe) {
            NFeFixtures::Base(nfe, 55);
            // The return type has to be written out: a deduced one would give back a copy, and the
            // details set on it would never reach the document. Each item is finished before novo
            // is called again, so no older reference is used after the collection has grown.
            const auto novo = [&]() -> TDetCollectionItem & {
                TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 2, 50.0);
                NFeFixtures::ImpostosNormal(item);
                return item;
            };

            TDetCollectionItem &importado = novo();
            TProd &p = importado.Prod;
            p.CFOP = u"3.102"_s;
            p.CEST = u"0300100"_s;
            p.indEscala = ieRelevante;
            p.cBenef = u"SP070001"_s;
            p.EXTIPI = u"01"_s;
            // The ampersand and the quotes have to survive being escaped and read back.
            p.xProd = u"CAFE & CIA \"ESPECIAL\""_s;
            p.NVE.New()->NVE = u"AA0001"_s;
            TDICollectionItem &di = *p.DI.New();
            di.nDi = u"2412345678"_s;
            di.dDi = EncodeDate(2024, 2, 1);
            di.xLocDesemb = u"SANTOS"_s;
            di.UFDesemb = u"SP"_s;
            di.dDesemb = EncodeDate(2024, 2, 5);
            di.tpViaTransp = tvMaritima;
            di.vAFRMM = V(12.5);
            di.tpIntermedio = tiContaOrdem;
            di.CNPJ = u"11222333000181"_s;
            di.UFTerceiro = u"RJ"_s;
            di.cExportador = u"EXP01"_s;
            // A repeated group inside a repeated group: the addition belongs to its import
            // declaration, which belongs to the item.
            TAdiCollectionItem &adi = *di.adi.New();
            adi.nAdicao = 1;
            adi.nSeqAdi = 1;
            adi.cFabricante = u"FAB01"_s;
            adi.vDescDI = V(1.5);
            importado.Imposto.II.vBc = V(100);
            importado.Imposto.II.vDespAdu = V(10);
            importado.Imposto.II.vII = V(12);
            importado.Imposto.II.vIOF = V(0.38);
            TRastroCollectionItem &lote = *p.rastro.New();
            lote.nLote = u"L2024"_s;
            lote.qLote = V(2);
            lote.dFab = EncodeDate(2024, 1, 10);
            lote.dVal = EncodeDate(2025, 1, 10);

            TDetCollectionItem &exportado = novo();
            exportado.Prod.CFOP = u"7.101"_s;
            TdetExportCollectionItem &exp = *exportado.Prod.detExport.New();
            exp.nDraw = u"20240001234"_s;
            exp.nRE = u"240000000001"_s;
            exp.chNFe = u"35240311222333000181550010000000011000000017"_s;
            exp.qExport = V(2);

            TveicProd &veic = novo().Prod.veicProd;
            // The helper fills the vehicle first, so the four values below win over its own.
            NFeFixtures::Veiculo(veic);
            veic.tpOP = toVendaConcessionaria;
            veic.cCor = u"001"_s;
            veic.xCor = u"PRATA"_s;
            veic.pot = u"116"_s;

            TmedCollectionItem &med = *novo().Prod.med.New();
            med.cProdANVISA = u"1234567890123"_s;
            med.vPMC = V(45.9);

            TarmaCollectionItem &arma = *novo().Prod.arma.New();
            arma.tpArma = taUsoRestrito;
            arma.nSerie = u"SER1"_s;
            arma.nCano = u"CANO1"_s;
            arma.descr = u"PISTOLA"_s;

            NFeFixtures::Combustivel(novo().Prod.comb);

            TImposto &outros = novo().Imposto;
            // Drops whatever IPI ImpostosNormal may have set, leaving the defaults and the
            // situation given next.
            outros.IPI = TIPI();
            outros.IPI.CST = ipi53;
            outros.PIS.CST = pis99;
            outros.COFINS.CST = cof49;
            // The two substitution taxes cover both ways of calculating. PISST goes by percentage,
            // 1.65% of 100 being 1.65; COFINSST goes by quantity, 10 units at 0.1 being 1.
            outros.PISST.vBc = V(100);
            outros.PISST.pPis = V(1.65);
            outros.PISST.vPIS = V(1.65);
            outros.COFINSST.qBCProd = V(10);
            outros.COFINSST.vAliqProd = V(0.1);
            outros.COFINSST.vCOFINS = V(1);
            // The amounts agree with each other: the rate difference of 18 less 12 on a base of
            // 100 gives 6, all of it for the destination state, and the 2% fund gives 2.
            outros.ICMSUFDest.vBCUFDest = V(100);
            outros.ICMSUFDest.vBCFCPUFDest = V(100);
            outros.ICMSUFDest.pFCPUFDest = V(2);
            outros.ICMSUFDest.pICMSUFDest = V(18);
            outros.ICMSUFDest.pICMSInter = V(12);
            outros.ICMSUFDest.pICMSInterPart = V(100);
            outros.ICMSUFDest.vFCPUFDest = V(2);
            outros.ICMSUFDest.vICMSUFDest = V(6);

            TDetCollectionItem &devolvido = novo();
            // The returned share and its IPI sit on the item itself, not inside Imposto.
            devolvido.pDevol = V(50);
            devolvido.vIPIDevol = V(2.5);

            TDetCollectionItem &servico = novo();
            // The service item gives up its IPI and carries ISSQN instead, 5% of 100 being 5.
            servico.Imposto.IPI = TIPI();
            TISSQN &iss = servico.Imposto.ISSQN;
            iss.vBC = V(100);
            iss.vAliq = V(5);
            iss.vISSQN = V(5);
            iss.cMunFG = 3550308;
            iss.cListServ = u"14.01"_s;
            iss.indISS = iiExigivel;
            iss.cMun = 3550308;
            iss.cPais = 1058;
            iss.indIncentivo = iiNao;

            TNFrefCollectionItem &ref = *nfe.Ide.NFref.New();
            ref.refNFe = u"35240311222333000181550010000000011000000017"_s;
            TNFrefCollectionItem &cupom = *nfe.Ide.NFref.New();
            cupom.RefECF.modelo = ECFModRef2D;
            cupom.RefECF.nECF = u"003"_s;
            cupom.RefECF.nCOO = u"004567"_s;
            // This place is identified by a 14-digit CNPJ and the delivery place by an 11-digit
            // CPF. Both use the field CNPJCPF, so the two tags are each covered once.
            nfe.Retirada.CNPJCPF = u"11222333000181"_s;
            nfe.Retirada.xLgr = u"RUA DO DEPOSITO"_s;
            nfe.Retirada.nro = u"1"_s;
            nfe.Retirada.xBairro = u"CENTRO"_s;
            nfe.Retirada.cMun = 3550308;
            nfe.Retirada.xMun = u"SAO PAULO"_s;
            nfe.Retirada.UF = u"SP"_s;
            nfe.Entrega.CNPJCPF = u"12345678909"_s;
            nfe.Entrega.xNome = u"JOSE DA SILVA"_s;
            nfe.Entrega.xLgr = u"RUA DA ENTREGA"_s;
            nfe.Entrega.nro = u"2"_s;
            nfe.Entrega.xBairro = u"VILA"_s;
            nfe.Entrega.cMun = 3509502;
            nfe.Entrega.xMun = u"CAMPINAS"_s;
            nfe.Entrega.UF = u"SP"_s;
            nfe.InfAdic.infAdFisco = u"Documento emitido por ME ou EPP"_s;
            nfe.InfAdic.obsFisco.New()->xCampo = u"Lei"_s;
            // Index 0 is the element New has just added, which holds as long as the list was empty
            // before.
            nfe.InfAdic.obsFisco[0].xTexto = u"12.345/2024"_s;
            TprocRefCollectionItem &proc = *nfe.InfAdic.procRef.New();
            proc.nProc = u"P123"_s;
            proc.indProc = ipJusticaFederal;
            nfe.exporta.UFSaidaPais = u"SP"_s;
            nfe.exporta.xLocExporta = u"PORTO DE SANTOS"_s;
            nfe.compra.xNEmp = u"NE01"_s;
            nfe.compra.xCont = u"CT02"_s;
            nfe.Transp.modFrete = mfContaDestinatario;
            TreboqueCollectionItem &reb = *nfe.Transp.Reboque.New();
            reb.placa = u"REB0A01"_s;
            reb.UF = u"PR"_s;
            // Comes last, when the items and the groups are in place.
            NFeFixtures::Fechar(nfe);
        },
        "ProductDetails");
}

} // namespace
