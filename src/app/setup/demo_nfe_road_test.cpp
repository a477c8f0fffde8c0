// The demo installation's NF-e and fiscal files, as a newcomer makes them
// from the menu: an NF-e typed by keys for the demo customer with demo
// products, saved, authorised by the tests' authority and its DANFE read
// back by pdftotext; then the SPED Fiscal, SPED Contribuições and Sintegra
// files of the demo's counter sales, each made by one click on "GERAR" and
// judged by a checker, and the stock recomputed.
#include "app/setup/demo_road_test_support.h"

#include "app/setup/demo_data.h"
#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/report/preview/preview_window.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/modal_windows.h"
#include "sintegra/sintegra_checker_test_support.h"
#include "sped/testing/sped_checker.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <map>

using namespace DemoTest;

namespace {

// Each DANFE preview the road opens is saved as a PDF and closed.
class TPreviewEmPdf {
public:
    explicit TPreviewEmPdf(QString arquivo) : arquivo_(std::move(arquivo))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *janela = qobject_cast<Report::TPreviewWindow *>(QApplication::activeModalWidget());
            if (!janela)
                return;
            janela->SalvarPdf(arquivo_);
            ++vezes;
            janela->close();
        });
        timer_.start(10);
    }
    int vezes = 0;

private:
    QString arquivo_;
    QTimer timer_;
};

// The control with the focus, once the window system has given it one; a
// drop-down list opened on entering its field takes the keys itself.
QWidget *Focado()
{
    if (QWidget *lista = QApplication::activePopupWidget())
        return lista->findChild<QAbstractItemView *>();
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    return QApplication::focusWidget();
}
void Tecla(Qt::Key tecla)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, tecla);
}
void Digita(const QString &texto, Qt::Key depois = Qt::Key_Return)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, depois);
}
QString Foco()
{
    QWidget *w = Focado();
    return w ? w->objectName() : QStringLiteral("(nenhum)");
}
// The focus on the control, once the window system has delivered it.
QString FocoEm(const char *controle)
{
    (void)QTest::qWaitFor([controle] { return Foco() == QLatin1String(controle); }, 2000);
    return Foco();
}

// Enter until the focus is on `alvo` (at most `vezes` times).
void EnterAte(QWidget *alvo, int vezes = 20)
{
    for (int i = 0; i < vezes && Focado() != alvo; ++i)
        Tecla(Qt::Key_Return);
}

// One item typed on the item row, by Enter alone: the code, the stock, CFOP
// and modality panels confirmed as they come, the quantity, the rest as
// proposed; leaving the ST field registers the item.
void ItemNFe(TfrmVenda &frm, const char *codigo, const char *quantidade)
{
    ASSERT_EQ(FocoEm("edCodProd"), "edCodProd");
    Digita(QString::fromLatin1(codigo));
    ASSERT_TRUE(frm.pnlEstoque->isVisible()) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(frm.pnlCfopProd->isVisible()) << Q(Foco());
    ASSERT_EQ(FocoEm("edCfopProd"), "edCfopProd");
    Tecla(Qt::Key_Return);   // the product's CFOP as proposed
    ASSERT_TRUE(frm.pnlModDet->isVisible()) << Q(Foco());
    EnterAte(frm.btConfirmaMod, 5);
    ASSERT_EQ(Focado(), frm.btConfirmaMod) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(frm.pnlModDet->isVisible());
    EnterAte(frm.btConfCFOP, 10);
    ASSERT_EQ(Focado(), frm.btConfCFOP) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_EQ(FocoEm("edUnProd"), "edUnProd");
    EnterAte(frm.edQtdeProd, 5);
    ASSERT_EQ(Foco(), "edQtdeProd");
    QTest::keyClick(frm.edQtdeProd, Qt::Key_A, Qt::ControlModifier);
    Digita(QString::fromLatin1(quantidade));
    EnterAte(frm.edStProd, 10);
    ASSERT_EQ(Foco(), "edStProd");
    Tecla(Qt::Key_Return);   // the question, then the item row afresh
    ASSERT_EQ(FocoEm("edCodProd"), "edCodProd");
}

TEST(DemoInstallation, IssuesAnNFeTypedForTheDemoCustomer)
{
    const LocaleGuard locale;   // a Brazilian workstation
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    ASSERT_TRUE(demo.frm->VENDANFE1->isVisible());
    const QString danfe = demo.home.filePath("danfe.pdf");
    TPreviewEmPdf preview(danfe);
    ScriptedBoxes caixas;
    caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
    caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());   // and its protocol, read below
    TModalScript janelas;
    janelas.Expect("TfrmVenda", [&](QDialog &d) {
        auto &frm = static_cast<TfrmVenda &>(d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(frm.spIncluir, Qt::LeftButton);
        ASSERT_EQ(FocoEm("edCod"), "edCod");
        Digita("1");   // the demo customer
        EXPECT_EQ(frm.edNome->text(), "CONSUMIDOR DEMONSTRACAO");
        for (int i = 0; i < 20 && Foco() != "edCFOP_COD"; ++i)
            Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), "edCFOP_COD");
        Digita("5102");
        EXPECT_EQ(frm.edCFOP_DESC->text(), "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
        for (int i = 0; i < 20 && Foco() != "edCodProd"; ++i)
            Tecla(Qt::Key_Return);
        ItemNFe(frm, "2", "6");   // six soft drinks
        ItemNFe(frm, "4", "1");   // a coffee
        ASSERT_EQ(frm.cdsItens.RecordCount(), 2);
        Screenshot(frm, "demo_nfe.png");
        Tecla(Qt::Key_Return);    // no more items: the totals
        ASSERT_EQ(FocoEm("edPesoBruto"), "edPesoBruto");
        // Through the totals, "ADICIONAIS" and "CORPO" dropping their lists
        // down (Enter takes the "N" proposed), to the volumes' last field.
        EnterAte(frm.edNumero, 30);
        ASSERT_EQ(Foco(), "edNumero");
        EXPECT_EQ(frm.cbAdicional->currentText(), "N");
        EXPECT_EQ(frm.cbCorpo->currentText(), "N");
        Tecla(Qt::Key_Return);    // leaving it: the question, then the save
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 30000));
        EXPECT_EQ(frm.edNota->text(), "000001");
    });
    demo.frm->VENDANFE1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    // One synchronous call for its one note (GAP03a-3), no receipt queried.
    EXPECT_EQ(demo.sefaz->EnviosSincronos(0, 1, demo.home.path()), QString());

    TZQuery nota(&demo.dm->conexFDB);
    nota.SQL.Add("select STATUS_NF, PROTO, CHAVE_NF, VR_CONT, CAM_XML from ARQ_SAI where NR_NF = '000001'");
    nota.Open();
    ASSERT_FALSE(nota.IsEmpty());
    EXPECT_EQ(nota.FieldByName("STATUS_NF").AsString().trimmed(), "AUTORIZADA");
    EXPECT_FALSE(nota.FieldByName("PROTO").AsString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(nota.FieldByName("VR_CONT").AsFloat(), 6 * 4.9 + 17.5);
    const QString chave = nota.FieldByName("CHAVE_NF").AsString();
    ASSERT_FALSE(caixas.Texts().isEmpty());
    EXPECT_EQ(caixas.Texts().last(), "NF-e AUTORIZADA\rPROTOCOLO: " + nota.FieldByName("PROTO").AsString().left(15));
    EXPECT_EQ(TMemIniFile(SettingsFileName()).ReadString("NF", "SEQNFE", ""), "000001");
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(nota.FieldByName("CAM_XML").AsString()), QString());

    ASSERT_EQ(preview.vezes, 1);
    const QString texto = ReportTest::PdfTexto(danfe).simplified();
    for (const QString &esperado : {QStringLiteral("CONSUMIDOR DEMONSTRACAO"), QStringLiteral("123.456.789-09"),
                                    QStringLiteral("REFRIGERANTE LATA 350ML"), QStringLiteral("CAFE TORRADO 500G"),
                                    QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"),
                                    QStringLiteral("46,90")})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << Q(chave);
}

// The fields of the lines of a record type in a SPED file.
QList<QStringList> CamposSped(const QString &arquivo, const QString &reg)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Q(arquivo);
    QList<QStringList> out;
    for (const QString &l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
        if (l.startsWith(u'|' + reg + u'|'))
            out << l.mid(reg.size() + 2).chopped(1).split(u'|');
    return out;
}

double ValorSped(const QString &texto) { return QString(texto).replace(u',', u'.').toDouble(); }

// The month's three fiscal files of the demo's counter sales in a month of
// ICMS to pay (the company on the normal regime, the coffee at 18 %): one
// sale authorised, one in contingency while the authority is out of reach,
// one never sent. The first click on "GERAR" of each window makes a file the
// checker accepts; the SPED Fiscal file owes the month's ICMS in its E116,
// and "Lista de erros" names the two sales it leaves out. Then the stock,
// recomputed from its movements, keeps the demo's opening stock.
TEST(DemoInstallation, MakesTheMonthsFiscalFilesOnTheFirstClick)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    {
        TZConnection con;
        con.Database = demo.home.filePath("BD/NFCE.FDB");
        con.Connect();
        ExecSql(con, "update EMPRESA set CRT = '3'");
        ExecSql(con, "update ITENS set ICMG = 18 where CODIG = '            4'");
    }
    ASSERT_TRUE(demo.Iniciar());
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NFC-e AUTORIZADA");
        demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
        demo.Grava();
    }
    demo.sefaz->Parar();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera("NFC-e EMITIDA EM CONTINGÊNCIA");
        demo.Venda({{"3", "1"}}, "30");
        demo.Grava();
    }
    demo.sefaz->Retomar();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrNo);
        demo.Venda({{"2", "2"}}, "10");
        demo.Grava();
    }
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    EXPECT_EQ(capas[1][0], "CONTIGENCIA");
    EXPECT_EQ(capas[2][0], "GERADA");
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    const QStringList foraDoArquivo = {
        "NFC-e 000000002 de " + hoje + " (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não autorizada",
        "NFC-e sem número de " + hoje + " (GERADA) fora do arquivo: nunca enviada"};

    TModalScript janelas;
    QString spedFiscal, spedContrib;
    QStringList errosFiscal, errosSintegra;
    janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedFiscal &>(d);
        ScriptedBoxes caixas;
        caixas.Expect("ARQUIVO GERADO COM AVISOS: VEJA A LISTA DE ERROS\r" + demo.home.path() + "/SpedFiscal.txt",
                      ApplicationTitle());
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedFiscal = demo.home.filePath("SpedFiscal.txt");
        errosFiscal = frm.memoError->toPlainText().split(u'\n');
        Screenshot(frm, "demo_sped_fiscal.png");
    });
    janelas.Expect("TfrmSpeedContrib", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedContrib &>(d);
        ScriptedBoxes caixas;   // the previous month, no sale: the file, and no message
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedContrib = demo.home.filePath(frm.edtFile->text());
        EXPECT_FALSE(frm.memoTXT->toPlainText().isEmpty());
        EXPECT_EQ(frm.memoError->toPlainText(), QString());
    });
    const QString sintegra = demo.home.filePath("sintegra.txt");
    janelas.Expect("TfrmSintegra", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSintegra &>(d);
        const QDate dia = QDate::currentDate();
        frm.mskDtIni->setFocus();
        QTest::keyClick(frm.mskDtIni, Qt::Key_Home);
        QTest::keyClicks(frm.mskDtIni, QDate(dia.year(), dia.month(), 1).toString("ddMMyyyy"));
        frm.mskDtFim->setFocus();
        QTest::keyClick(frm.mskDtFim, Qt::Key_Home);
        QTest::keyClicks(frm.mskDtFim, dia.toString("ddMMyyyy"));
        ScriptedBoxes caixas;
        caixas.ExpectSaveFile("Salvar Arquivo", sintegra);
        caixas.Expect("Geração concluída com avisos: veja a Lista de erros", "Informação");
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        errosSintegra = frm.memoError->toPlainText().split(u'\n');
    });
    demo.frm->SPEEDFISCAL1->trigger();
    demo.frm->SPEEDPIS1->trigger();
    demo.frm->SINTEGRA1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));

    // The demo's data pass the writers' checks: the lists hold the two sales, and the SPED Fiscal one the line
    // of a period after the newest layout the program knows.
    errosFiscal.removeIf([](const QString &linha) { return linha.contains("versão 015 do leiaute"); });
    EXPECT_EQ(errosFiscal, foraDoArquivo);
    EXPECT_EQ(errosSintegra, foraDoArquivo);
    for (const QString &sped : {spedFiscal, spedContrib}) {
        const QStringList faltas = SpedChecker::CheckFile(sped);
        EXPECT_TRUE(faltas.isEmpty()) << Q(sped) << "\n" << Q(faltas.join(u'\n'));
    }
    QFile fiscal(spedFiscal);
    ASSERT_TRUE(fiscal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fiscal.readAll().contains(capas[0][2].toLatin1())) << Q(capas[0][2]);   // the sale's document
    const QList<QStringList> e110 = CamposSped(spedFiscal, "E110"), e116 = CamposSped(spedFiscal, "E116");
    ASSERT_EQ(e110.size(), 1);
    EXPECT_DOUBLE_EQ(ValorSped(e110[0][11]), 17.5 * 0.18);   // the coffee's ICMS
    double obrigacoes = 0;
    for (const QStringList &o : e116)
        obrigacoes += ValorSped(o[1]);
    EXPECT_DOUBLE_EQ(obrigacoes, ValorSped(e110[0][11]) + ValorSped(e110[0][13]));
    ASSERT_EQ(e116.size(), 1);
    EXPECT_EQ(e116[0][0], "000");
    EXPECT_EQ(e116[0][3], "046-2");
    EXPECT_EQ(e116[0][8], QDate::currentDate().toString("MMyyyy"));
    const QStringList faltas = SintegraChecker::CheckFile(sintegra);
    EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().contains("\r\n61")) << "the sale's record 61";

    // The stock recomputed from its movements: the opening stock less the numbered sales.
    demo.frm->REPROCESSAMENTO1->trigger();
    const std::map<QString, double> vendidos = {{"1", 3}, {"4", 1}, {"3", 1}};
    TZQuery estoque(&demo.dm->conexFDB);
    estoque.SQL.Add("select CODIG, ESTOQUE from ITENS order by CODIG");
    estoque.Open();
    int produtos = 0;
    for (estoque.First(); !estoque.Eof(); estoque.Next(), ++produtos) {
        const QString codigo = estoque.FieldByName("CODIG").AsString().trimmed();
        const TProdutoDemo *p = std::find_if(std::begin(kProdutosDemo), std::end(kProdutosDemo),
                                             [&](const TProdutoDemo &d) { return codigo == QLatin1String(d.codigo); });
        ASSERT_NE(p, std::end(kProdutosDemo)) << Q(codigo);
        const auto v = vendidos.find(codigo);
        EXPECT_DOUBLE_EQ(estoque.FieldByName("ESTOQUE").AsFloat(), p->estoque - (v == vendidos.end() ? 0 : v->second))
            << Q(codigo);
    }
    EXPECT_EQ(produtos, 4);
}

} // namespace
