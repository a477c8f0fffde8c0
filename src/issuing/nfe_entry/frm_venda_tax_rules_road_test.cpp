// The item's tax situation on the roads of the NF-e entry window, typed by
// keys, saved, sent to the local authority and printed: a Simples Nacional
// issuer's items carry only the bases their CSOSN carries (the CSOSN typed in
// the CFOP panel is the one sent), a customer of another state goes out as an
// interstate operation, and a CST 20 item's base is reduced as its product
// says; each read back in the window, ARQ_SAI/ARQ_SAI1 (isql-fb), the XML
// (xmllint) and the DANFE (pdftotext).
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda_items_test_support.h"
#include "issuing/nfe_entry/frm_venda_road_test_support.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/report/report_test_support.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QAction>

using namespace Qt::StringLiterals;
using namespace IssuingTest;
using NFeRoad::Centavos;
using NFeRoad::Digita;
using NFeRoad::XPath;

namespace {

struct NotaDeRegras {
    const char *nome;
    const char *crt;              // the issuer's regime
    const char *cliente;          // "1": of SP; "2": of MG
    const char *cfop;             // typed in the note's CFOP field and over the item's
    const char *produto;
    const char *csosnDigitado;    // typed in "CST - SIMPLES"; nullptr: the product's
    // Expected.
    const char *grupo;            // the item's ICMS group
    const char *vBC, *pICMS, *vICMS, *pRedBC, *vBCST, *vICMSST;
    const char *idDest;
    const char *cstDanfe;         // the DANFE's CST column: origin and CST or CSOSN
};

class NFeTaxRulesRoadTest : public NFeRoad::Fixture {
public:
    NFeTaxRulesRoadTest()
    {
        ExecSql(dm.conexFDB, "delete from ITENS");
        ExecSql(dm.conexFDB, "update COD_FIS set TR = 'N', IP = 'N'");
        ExecSql(dm.conexFDB, "insert into COD_FIS (CODNO, NATU, TR, IP) values ('5405', 'VENDA ST', 'S', 'N')");
        ExecSql(dm.conexFDB, "insert into COD_FIS (CODNO, NATU, TR, IP) values ('6102', 'VENDA FORA', 'N', 'N')");
        ExecSql(dm.conexFDB,
                "insert into ARQCLIC (CODIGO, COMERC, CGC, UF, ENDERECO, NUMERO, BAIRRO, MUN, CEP, FONE, IESTA, EMAIL) "
                "values ('00002', 'COMERCIO MINEIRO LTDA', '11222333000181', 'MG', 'RUA DA BAHIA', '100', 'CENTRO', "
                "'Belo Horizonte', '30160-010', '3132223333', '0623079040081', 'mg@example.com')");
        ExecSql(dm.conexFDB, "insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('MG', 'BELO HORIZONTE', 3106200)");
        // code, CST, CSOSN, price, ICMS, ST rate, MVA, CFOP, reduction of the base
        const char *produtos[] = {
            "'1', '000', '102', 29.77, 18, 0, 0, '5102', 0",      // the Simples' usual product
            "'2', '010', '102', 100, 18, 18, 40, '5405', 0",      // with ST; its CSOSN typed as 202
            "'3', '090', '900', 50, 18, 0, 0, '5102', 0",
            "'4', '000', '102', 100, 12, 0, 0, '5102', 0",        // sold to MG
            "'5', '020', '102', 100, 18, 0, 0, '5102', 33.33",    // CST 20, a third of the base off
            "'6', '020', '102', 100, 18, 0, 0, '5102', 0",        // CST 20 without its reduction
        };
        for (const char *p : produtos)
            ExecSql(dm.conexFDB,
                    QStringLiteral("insert into ITENS (CODIG, DESCR, UNITA, CST, CSTS, VENDA, ICMG, icm_st, subiv, ipi, "
                                   "CFOP, ESTOQUE, COEFI, CSTPIS, CSTCOFINS, pliqui, pbruto, CLFISCAL, BARRAC, PREDBC) "
                                   "select lpad(c, 13), 'PRODUTO ' || c, 'UN', cst, csts, venda, icmg, st, mva, 0, "
                                   "cfop, 100, 0, '01', '01', 1, 1, '22021000', '', red from (select %1 from "
                                   "rdb$database) as p (c, cst, csts, venda, icmg, st, mva, cfop, red)")
                        .arg(QLatin1String(p)));
    }
    std::unique_ptr<TfrmVenda> Janela(const QString &crt)
    {
        conf().emitCRT = crt;
        auto frm = std::make_unique<TfrmVenda>(dm.conexFDB, u"SP"_s);
        frm->ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem);
        servico = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
        frm->servicoNFe = servico.get();
        frm->tSalvaNF->setInterval(1);
        NFeItemsTest::Mostrar(*frm);
        return frm;
    }

    // INCLUIR, the customer and the note's CFOP typed.
    void Cabecalho(TfrmVenda &frm, const char *cliente, const char *cfop)
    {
        NFeItemsTest::Clica(frm.spIncluir);
        frm.edCod->setFocus();
        QTest::keyClicks(frm.edCod, QLatin1String(cliente));
        QTest::keyClick(frm.edCod, Qt::Key_Return);
        frm.cbFormaPgto->setCurrentIndex(0);
        Digita(frm.edCFOP_COD, QLatin1String(cfop));
    }

    // The product opened, its CFOP typed over the register's in the CFOP
    // panel and, when given, its CSOSN; the panel, saved as shown into the
    // file `tela` when given, confirmed.
    void AbreItem(TfrmVenda &frm, const char *produto, const char *cfop, const char *csosn,
                  const QString &tela = QString())
    {
        frm.edCodProd->setFocus();
        QTest::keyClicks(frm.edCodProd, QLatin1String(produto));
        QTest::keyClick(frm.edCodProd, Qt::Key_Return);
        ASSERT_TRUE(frm.pnlEstoque->isVisible());
        QTest::keyClick(frm.edEstAtual, Qt::Key_Return);
        ASSERT_TRUE(frm.pnlCfopProd->isVisible());
        ASSERT_TRUE(frm.edCfopProd->hasFocus());
        frm.edCfopProd->selectAll();
        QTest::keyClicks(frm.edCfopProd, QLatin1String(cfop));
        QTest::keyClick(frm.edCfopProd, Qt::Key_Tab);
        ASSERT_TRUE(frm.pnlModDet->isVisible());
        NFeItemsTest::Clica(frm.btConfirmaMod);
        if (csosn) {
            ASSERT_TRUE(frm.edCstSimpNac->isVisible());
            QTest::mouseClick(frm.edCstSimpNac, Qt::LeftButton);
            frm.edCstSimpNac->selectAll();
            QTest::keyClicks(frm.edCstSimpNac, QLatin1String(csosn));
        }
        if (!tela.isEmpty())
            frm.grab().save(tela);
        NFeItemsTest::Clica(frm.btConfCFOP);
        ASSERT_TRUE(frm.edUnProd->hasFocus());
    }

    // The items ended, the totals walked by Enter and the note saved and sent.
    void SalvaEEnvia(TfrmVenda &frm, const QString &ultimaCaixa)
    {
        frm.edCodProd->setFocus();
        QTest::keyClick(frm.edCodProd, Qt::Key_Return);
        ASSERT_TRUE(frm.pnlTotais->isEnabled());
        for (QLineEdit *ed : {frm.edPesoBruto, frm.edPesoLiq, frm.edVlrIsento, frm.edOutDesp, frm.edVlrFrete,
                              frm.edVlrSeguro, frm.edDesconto, frm.edOutras}) {
            ASSERT_TRUE(ed->hasFocus()) << ed->objectName().toStdString();
            QTest::keyClick(ed, Qt::Key_Return);
        }
        frm.cbFrete->setCurrentIndex(3);
        ScriptedBoxes boxes;
        boxes.Expect(u"DESEJA SALVAR NFe?"_s, u"ATENÇÃO"_s, mrYes);
        boxes.ExpectFirstLine(ultimaCaixa, ApplicationTitle());
        frm.pnlTotais->setEnabled(true);
        frm.edNumero->setFocus();
        QTest::keyClick(frm.edNumero, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 20000));
    }

    std::unique_ptr<TServicoNFe> servico;
};

} // namespace

// Each note typed, saved, authorised (so the local authority's rules 531,
// 532 and 773 held) and printed: the item's ICMS and ST figures are those its
// situation carries, the same in the window, the stored rows, the XML and the
// DANFE; ICMSTot is the sum of the items; idDest follows the customer's state.
TEST_F(NFeTaxRulesRoadTest, EachItemCarriesTheBasesOfItsTaxSituationToEveryFarEnd)
{
    const NotaDeRegras linhas[] = {
        {.nome = "CRT 1, CSOSN 102 at 18 %: no base", .crt = "1", .cliente = "1", .cfop = "5102", .produto = "1",
         .csosnDigitado = nullptr, .grupo = "ICMSSN102", .vBC = "0.00", .pICMS = "0.00", .vICMS = "0.00",
         .pRedBC = nullptr, .vBCST = "0.00", .vICMSST = "0.00", .idDest = "1", .cstDanfe = "0102"},
        {.nome = "CRT 1, CSOSN 202 typed in the CFOP panel: the ST alone", .crt = "1", .cliente = "1",
         .cfop = "5405", .produto = "2", .csosnDigitado = "202", .grupo = "ICMSSN202", .vBC = "0.00",
         .pICMS = "0.00", .vICMS = "0.00", .pRedBC = nullptr, .vBCST = "140.00", .vICMSST = "7.20",
         .idDest = "1", .cstDanfe = "0202"},
        {.nome = "CRT 1, CSOSN 900: the base and the value", .crt = "1", .cliente = "1", .cfop = "5102",
         .produto = "3", .csosnDigitado = nullptr, .grupo = "ICMSSN900", .vBC = "50.00", .pICMS = "18.00",
         .vICMS = "9.00", .pRedBC = nullptr, .vBCST = "0.00", .vICMSST = "0.00", .idDest = "1",
         .cstDanfe = "0900"},
        {.nome = "a customer of MG with CFOP 6102: interstate", .crt = "3", .cliente = "2", .cfop = "6102",
         .produto = "4", .csosnDigitado = nullptr, .grupo = "ICMS00", .vBC = "100.00", .pICMS = "12.00",
         .vICMS = "12.00", .pRedBC = nullptr, .vBCST = "0.00", .vICMSST = "0.00", .idDest = "2",
         .cstDanfe = "000"},
        {.nome = "CST 20 with 33,33 % off the base", .crt = "3", .cliente = "1", .cfop = "5102", .produto = "5",
         .csosnDigitado = nullptr, .grupo = "ICMS20", .vBC = "66.67", .pICMS = "18.00", .vICMS = "12.00",
         .pRedBC = "33.33", .vBCST = "0.00", .vICMSST = "0.00", .idDest = "1", .cstDanfe = "020"},
    };
    const QString telas = vnftest::TempDir(u"nfe_tax_rules"_s);   // the CFOP panel of each item, as shown
    int numero = 122;
    for (const NotaDeRegras &l : linhas) {
        SCOPED_TRACE(l.nome);
        const QString nota = QStringLiteral("%1").arg(++numero, 6, 10, QLatin1Char('0'));
        const std::unique_ptr<TfrmVenda> frm = Janela(QLatin1String(l.crt));
        Cabecalho(*frm, l.cliente, l.cfop);
        ASSERT_EQ(frm->edUF->text(), *l.cliente == '2' ? u"MG"_s : u"SP"_s);
        AbreItem(*frm, l.produto, l.cfop, l.csosnDigitado, telas + u"/painel_cfop_"_s + nota + u".png"_s);
        ASSERT_FALSE(HasFatalFailure());
        NFeItemsTest::Registra(*frm, u"1"_s, QString());
        ASSERT_EQ(frm->cdsItens.RecordCount(), 1);
        // The window's totals.
        const QString janela[] = {frm->edBIcms->text(), frm->edVIcms->text(), frm->edBST->text(),
                                  frm->edVST->text()};
        SalvaEEnvia(*frm, u"NF-e AUTORIZADA"_s);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(sefaz.Erros().empty()) << sefaz.Erros()[0];
        ASSERT_EQ(frm->edNota->text(), nota);

        // The XML the authority accepted, valid against the schema.
        const QString xml = Consulta(u"select CAM_XML from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
                                .FieldByName("CAM_XML")
                                .AsString();
        ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
        EXPECT_EQ(EngineTest::ValidarArquivo(xml, u"procNFe_v4.00.xsd"_s), QString());
        EXPECT_EQ(XPath(xml, u"protNFe/infProt/cStat"_s), u"100"_s);
        EXPECT_EQ(XPath(xml, u"ide/idDest"_s), QLatin1String(l.idDest));
        const QString grupo = u"det/imposto/ICMS/"_s + QLatin1String(l.grupo) + u'/';
        ASSERT_FALSE(XPath(xml, grupo + u"orig"_s).isEmpty()) << "no " << l.grupo;
        const auto item = [&](const char *campo) { return Centavos(XPath(xml, grupo + QLatin1String(campo))); };
        const auto total = [&](const char *campo) { return Centavos(XPath(xml, u"total/ICMSTot/"_s + QLatin1String(campo))); };
        EXPECT_EQ(item("vBC"), Centavos(QLatin1String(l.vBC)));
        EXPECT_EQ(item("pICMS"), Centavos(QLatin1String(l.pICMS)));
        EXPECT_EQ(item("vICMS"), Centavos(QLatin1String(l.vICMS)));
        EXPECT_EQ(item("vBCST"), Centavos(QLatin1String(l.vBCST)));
        EXPECT_EQ(item("vICMSST"), Centavos(QLatin1String(l.vICMSST)));
        if (l.pRedBC) {
            EXPECT_EQ(item("pRedBC"), Centavos(QLatin1String(l.pRedBC)));
        }
        // ICMSTot the sum of the items (one here), as rules 531 and 532 ask.
        EXPECT_EQ(total("vBC"), item("vBC"));
        EXPECT_EQ(total("vICMS"), item("vICMS"));
        EXPECT_EQ(total("vBCST"), item("vBCST"));
        EXPECT_EQ(total("vST"), item("vICMSST"));
        // The window showed the document's totals.
        EXPECT_EQ(Centavos(janela[0]), total("vBC"));
        EXPECT_EQ(Centavos(janela[1]), total("vICMS"));
        EXPECT_EQ(Centavos(janela[2]), total("vBCST"));
        EXPECT_EQ(Centavos(janela[3]), total("vST"));

        // The stored note and item, read by isql-fb.
        const std::vector<QStringList> sai =
            IsqlLinhas(u"select BA_ICM, VR_ICM, SUBBAS, SUBICM from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s);
        const std::vector<QStringList> sai1 = IsqlLinhas(
            u"select BAICM, ICM, BASEST, ICMSST, REDUCAO, coalesce(nullif(trim(CSTS), ''), '-') from ARQ_SAI1 "
            "where NR_NF = '"_s + nota + u"'"_s);
        ASSERT_EQ(sai.size(), 1u);
        ASSERT_EQ(sai1.size(), 1u);
        ASSERT_EQ(sai[0].size(), 4);
        ASSERT_EQ(sai1[0].size(), 6);
        const char *campos[] = {"vBC", "vICMS", "vBCST", "vICMSST"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Centavos(sai[0][k]), item(campos[k])) << "ARQ_SAI " << campos[k];
            EXPECT_EQ(Centavos(sai1[0][k]), item(campos[k])) << "ARQ_SAI1 " << campos[k];
        }
        EXPECT_EQ(Centavos(sai1[0][4]), l.pRedBC ? Centavos(QLatin1String(l.pRedBC)) : 0);
        if (*l.crt == '1') {
            EXPECT_EQ(sai1[0][5], QString(QLatin1String(l.cstDanfe)).mid(1));   // the CSOSN stored is the one sent
            EXPECT_EQ(XPath(xml, grupo + u"CSOSN"_s), QString(QLatin1String(l.cstDanfe)).mid(1));
        }

        // The DANFE's item line: its situation, then BC ICMS, V. ICMS, V. IPI, % ICMS and % IPI last.
        ASSERT_FALSE(recibo.pdfs.isEmpty());
        const QString danfe = ReportTest::PdfTexto(recibo.pdfs.last());
        QStringList linha;
        for (const QString &l2 : danfe.split(u'\n'))
            if (l2.contains(u"PRODUTO "_s + QLatin1String(l.produto) + u' '))
                linha = l2.simplified().split(u' ');
        ASSERT_GE(linha.size(), 6) << danfe.toStdString();
        EXPECT_TRUE(linha.contains(QLatin1String(l.cstDanfe))) << linha.join(u' ').toStdString();
        const QStringList fim = linha.mid(linha.size() - 5);
        EXPECT_EQ(Centavos(fim[0]), Centavos(QLatin1String(l.vBC))) << linha.join(u' ').toStdString();
        EXPECT_EQ(Centavos(fim[1]), Centavos(QLatin1String(l.vICMS))) << linha.join(u' ').toStdString();
        EXPECT_EQ(Centavos(fim[3]), Centavos(QLatin1String(l.pICMS))) << linha.join(u' ').toStdString();
    }
    EXPECT_FALSE(TInputBlock::Active());
}

// A CST 20 product without its reduction is refused where the item is
// registered, naming the product; nothing is added to the note.
TEST_F(NFeTaxRulesRoadTest, ACst20ItemWithoutItsReductionIsRefusedNamingTheProduct)
{
    const std::unique_ptr<TfrmVenda> frm = Janela(u"3"_s);
    Cabecalho(*frm, "1", "5102");
    AbreItem(*frm, "6", "5102", nullptr);
    ASSERT_FALSE(HasFatalFailure());
    NFeItemsTest::Troca(frm->edQtdeProd, u"1"_s);
    frm->edAliqST->setFocus();
    QTest::keyClick(frm->edAliqST, Qt::Key_Tab);
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"PRODUTO 6 (PRODUTO 6) COM CST 020 SEM A REDUÇÃO DA BASE DO ICMS: INFORME-A NO CADASTRO DO "
                     "PRODUTO"_s,
                     ApplicationTitle());
        QTest::keyClick(frm->edStProd, Qt::Key_Tab);
    }
    EXPECT_EQ(frm->cdsItens.RecordCount(), 0);
    EXPECT_TRUE(frm->edCstProd->hasFocus());
}

// A note stored for a customer of another state with an internal CFOP (the
// customer's state changed after it was typed) is refused before it is sent,
// with a message naming the item, its CFOP and what the customer asks;
// nothing reaches the authority.
TEST_F(NFeTaxRulesRoadTest, AStoredNoteWhoseCfopDisagreesWithTheCustomersStateIsNotSent)
{
    NotaTeste n;
    n.numero = 150;
    n.cgc1 = u"11444777000161"_s;
    n.iesta = u"110042490114"_s;
    NovaNotaNFe(dm.conexFDB, n);   // customer 00001, items of CFOP 5102
    ExecSql(dm.conexFDB, "update ARQCLIC set UF = 'MG', MUN = 'Belo Horizonte', CEP = '30160-010' where CODIGO = '00001'");
    const std::unique_ptr<TServicoNFe> lista = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
    TfrmConsultaNFe frm(dm.conexFDB, *lista);
    NFeItemsTest::Mostrar(frm);
    ASSERT_TRUE(frm.qryConsNFe.Locate(u"NR_NF"_s, u"000150"_s));
    frm.dbListaNFe->Refresh();
    QAction *enviar = nullptr;
    for (QAction *a : frm.findChildren<QAction *>())
        if (a->text() == u"ENVIAR NFe")
            enviar = a;
    ASSERT_NE(enviar, nullptr);
    const int envios = sefaz.Contagem(u"NFeAutorizacao4"_s);
    QStringList caixas;
    {
        ScriptedBoxes boxes(TBoxScript::OthersAnswered);
        enviar->trigger();
        caixas = boxes.Texts();
    }
    ASSERT_FALSE(caixas.isEmpty());
    const QString esperado = u"ITEM 1: CFOP 5102 É DE OPERAÇÃO INTERNA E O DESTINATÁRIO É DE OUTRA UF (OPERAÇÃO "
                             "INTERESTADUAL): USE UM CFOP INICIADO POR 6 (OU 2)"_s;
    EXPECT_TRUE(caixas.join(u'\n').contains(esperado)) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), envios);
    EXPECT_TRUE(Consulta(u"select PROTO from ARQ_SAI where NR_NF = '000150'"_s).FieldByName("PROTO").AsString().trimmed().isEmpty());
}
