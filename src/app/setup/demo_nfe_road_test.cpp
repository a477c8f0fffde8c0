// The demo installation's NF-e and fiscal files, as a newcomer makes them
// from the menu: an NF-e typed by keys for the demo customer with demo
// products, saved, authorised by the tests' authority and its DANFE read
// back by pdftotext; then the SPED Fiscal, SPED Contribuições and Sintegra
// files of the month of the demo's sales, each made by one click on
// "GERAR" and judged by a checker.
#include "app/setup/demo_road_test_support.h"

#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "issuing/nfe_entry/frm_venda.h"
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
    caixas.Expect("Nota Gerada com Sucesso", ApplicationTitle());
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
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 1);

    TZQuery nota(&demo.dm->conexFDB);
    nota.SQL.Add("select STATUS_NF, PROTO, CHAVE_NF, VR_CONT from ARQ_SAI where NR_NF = '000001'");
    nota.Open();
    ASSERT_FALSE(nota.IsEmpty());
    EXPECT_EQ(nota.FieldByName("STATUS_NF").AsString().trimmed(), "AUTORIZADA");
    EXPECT_FALSE(nota.FieldByName("PROTO").AsString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(nota.FieldByName("VR_CONT").AsFloat(), 6 * 4.9 + 17.5);
    const QString chave = nota.FieldByName("CHAVE_NF").AsString();
    EXPECT_EQ(TMemIniFile(SettingsFileName()).ReadString("NF", "SEQNFE", ""), "000001");

    ASSERT_EQ(preview.vezes, 1);
    const QString texto = ReportTest::PdfTexto(danfe).simplified();
    for (const QString &esperado : {QStringLiteral("CONSUMIDOR DEMONSTRACAO"), QStringLiteral("123.456.789-09"),
                                    QStringLiteral("REFRIGERANTE LATA 350ML"), QStringLiteral("CAFE TORRADO 500G"),
                                    QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"),
                                    QStringLiteral("46,90")})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << Q(chave);
}

// The month's three fiscal files of a demo sale at the counter: the first
// click on "GERAR" of each window makes a file the checker accepts.
TEST(DemoInstallation, MakesTheMonthsFiscalFilesOnTheFirstClick)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NFC-e AUTORIZADA");
        demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
        demo.Grava();
    }
    ASSERT_EQ(demo.Capas().size(), 1u);

    TModalScript janelas;
    QString spedFiscal, spedContrib;
    janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedFiscal &>(d);
        ScriptedBoxes caixas;
        caixas.Expect("ARQUIVO GERADO COM SUCESSO!\r" + demo.home.path() + "/SpedFiscal.txt", ApplicationTitle());
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedFiscal = demo.home.filePath("SpedFiscal.txt");
        Screenshot(frm, "demo_sped_fiscal.png");
    });
    janelas.Expect("TfrmSpeedContrib", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedContrib &>(d);
        ScriptedBoxes caixas;   // this window shows the file, and no message
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedContrib = demo.home.filePath(frm.edtFile->text());
        EXPECT_FALSE(frm.memoTXT->toPlainText().isEmpty());
    });
    const QString sintegra = demo.home.filePath("sintegra.txt");
    janelas.Expect("TfrmSintegra", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSintegra &>(d);
        const QDate hoje = QDate::currentDate();
        frm.mskDtIni->setFocus();
        QTest::keyClick(frm.mskDtIni, Qt::Key_Home);
        QTest::keyClicks(frm.mskDtIni, QDate(hoje.year(), hoje.month(), 1).toString("ddMMyyyy"));
        frm.mskDtFim->setFocus();
        QTest::keyClick(frm.mskDtFim, Qt::Key_Home);
        QTest::keyClicks(frm.mskDtFim, hoje.toString("ddMMyyyy"));
        ScriptedBoxes caixas;
        caixas.ExpectSaveFile("Salvar Arquivo", sintegra);
        caixas.Expect("Geração concluída", "Informação");
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
    });
    demo.frm->SPEEDFISCAL1->trigger();
    demo.frm->SPEEDPIS1->trigger();
    demo.frm->SINTEGRA1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));

    const QString chave = demo.Capas()[0][2];
    for (const QString &sped : {spedFiscal, spedContrib}) {
        const QStringList faltas = SpedChecker::CheckFile(sped);
        EXPECT_TRUE(faltas.isEmpty()) << Q(sped) << "\n" << Q(faltas.join(u'\n'));
    }
    QFile fiscal(spedFiscal);
    ASSERT_TRUE(fiscal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fiscal.readAll().contains(chave.toLatin1())) << Q(chave);   // the sale's document
    const QStringList faltas = SintegraChecker::CheckFile(sintegra);
    EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().contains("\r\n61")) << "the sale's record 61";
}

} // namespace
