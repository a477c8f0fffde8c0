// Test support of the demo's NF-e and fiscal-file roads: the NF-e window
// typed by keys (header, items, totals, save), a counter sale authorised, the
// NFC-e list and a report's window walked from the menu, the fiscal-file
// windows' periods typed, and the shelf and the SPED records read back.
//
//   TPreviewEmPdf preview(demo.home.filePath("danfe.pdf"));
//   EmiteNFe(demo, {{"2", "6"}, {"4", "1"}}, "000001");   // by keys, authorised
//   VendaAutorizada(demo, {{"1", "3"}}, "10");            // at the counter
//   VendaEmContingencia(demo, {{"3", "1"}}, "30");        // the authority out of reach
//   const std::map<QString, double> shelf = Prateleira(demo);   // isql-fb
//   const QList<QStringList> e110 = CamposSped(arquivo, "E110");
#pragma once

#include "app/setup/demo_road_test_support.h"

#include "fiscalfiles/frm_sintegra.h"
#include "issuing/nfce_list/frm_consulta_nfce.h"
#include "issuing/nfce_list/nfce_list_grid.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "platform/db/db_test_support.h"
#include "platform/report/preview/preview_window.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/modal_windows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace DemoTest {

// An item of an NF-e or a sale: the product's code and the quantity typed.
using TItensDigitados = std::vector<std::pair<const char *, const char *>>;

// Each DANFE or report preview the road opens is saved as a PDF and closed.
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
inline QWidget *Focado()
{
    if (QWidget *lista = QApplication::activePopupWidget())
        return lista->findChild<QAbstractItemView *>();
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    return QApplication::focusWidget();
}
inline void Tecla(Qt::Key tecla)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, tecla);
}
inline void Digita(const QString &texto, Qt::Key depois = Qt::Key_Return)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, depois);
}
inline QString Foco()
{
    QWidget *w = Focado();
    return w ? w->objectName() : QStringLiteral("(nenhum)");
}
// The focus on the control, once the window system has delivered it.
inline QString FocoEm(const char *controle)
{
    (void)QTest::qWaitFor([controle] { return Foco() == QLatin1String(controle); }, 2000);
    return Foco();
}

// The window made the active one, its keys going by the focus (the counter
// behind it takes the activation back after its sale).
inline bool Ativa(QWidget &janela)
{
    return QTest::qWaitFor(
        [&] {
            if (!janela.isActiveWindow())
                janela.activateWindow();
            QWidget *foco = QApplication::focusWidget();
            return janela.isActiveWindow() && foco && janela.isAncestorOf(foco);
        },
        5000);
}

// Enter until the focus is on `alvo` (at most `vezes` times).
inline void EnterAte(QWidget *alvo, int vezes = 20)
{
    for (int i = 0; i < vezes && Focado() != alvo; ++i)
        Tecla(Qt::Key_Return);
}

// One item typed on the item row, by Enter alone: the code, the stock, CFOP
// and modality panels confirmed as they come, the quantity, the rest as
// proposed; leaving the ST field registers the item.
inline void ItemNFe(TfrmVenda &frm, const char *codigo, const char *quantidade)
{
    ASSERT_EQ(FocoEm("edCodProd"), "edCodProd");
    Digita(QString::fromLatin1(codigo));
    if (frm.dbListaProduto->isVisible()) {
        // Several products match the code typed ("1" is also in "ARROZ TIPO 1"):
        // the user picks its row in the match grid by the arrows and Enter.
        ASSERT_TRUE(Ativa(frm));
        ASSERT_EQ(Focado(), frm.dbListaProduto) << Q(Foco());
        const auto codigoDaLinha = [&] { return frm.cdsListaProduto.FieldByName("CODIG").AsString().trimmed(); };
        for (int i = 0; i < frm.cdsListaProduto.RecordCount() && codigoDaLinha() != QLatin1String(codigo); ++i)
            Tecla(Qt::Key_Down);
        ASSERT_EQ(codigoDaLinha(), QLatin1String(codigo));
        Tecla(Qt::Key_Return);
    }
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

// The demo customer typed by its code in the header's code field.
inline void ClienteDemo(TfrmVenda &frm)
{
    Digita("1");
    EXPECT_EQ(frm.edNome->text(), "CONSUMIDOR DEMONSTRACAO");
}

// A new note's header typed: "INCLUIR", the customer (the demo customer by
// default), Enter to the CFOP, 5102 typed there.
inline void Cabecalho(TfrmVenda &frm, const std::function<void(TfrmVenda &)> &cliente = ClienteDemo)
{
    QTest::mouseClick(frm.spIncluir, Qt::LeftButton);
    ASSERT_EQ(FocoEm("edCod"), "edCod");
    cliente(frm);
    for (int i = 0; i < 20 && Foco() != "edCFOP_COD"; ++i)
        Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), "edCFOP_COD");
    Digita("5102");
    EXPECT_EQ(frm.edCFOP_DESC->text(), "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
}

// After the items: Enter to the totals, through them, "ADICIONAIS" and
// "CORPO" (their lists dropped down take the "N" proposed) and the volumes
// to the last field; the freight list, when it drops down, takes `frete`
// when given, else what it proposes. Photographed there when `foto` is
// given, then left: the question, then the save.
inline void FechaNFe(TfrmVenda &frm, const char *frete = nullptr, const char *foto = nullptr)
{
    Tecla(Qt::Key_Return);    // no more items: the totals
    ASSERT_EQ(FocoEm("edPesoBruto"), "edPesoBruto");
    for (int i = 0; i < 30 && Focado() != frm.edNumero; ++i) {
        if (frete && frm.cbFrete->view()->isVisible())
            QTest::keyClicks(Focado(), QString::fromLatin1(frete));
        Tecla(Qt::Key_Return);
    }
    ASSERT_EQ(Foco(), "edNumero");
    EXPECT_EQ(frm.cbAdicional->currentText(), "N");
    EXPECT_EQ(frm.cbCorpo->currentText(), "N");
    if (frete) {
        EXPECT_TRUE(frm.cbFrete->currentText().startsWith(QLatin1String(frete) + " - "))
            << Q(frm.cbFrete->currentText());
    }
    if (foto)
        Screenshot(frm, foto);
    Tecla(Qt::Key_Return);    // leaving it: the question, then the save
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 30000));
}

// An NF-e typed by keys under CFOP 5102 for the customer (the demo customer
// by default): the items by code and quantity (photographed when `foto` is
// given), the totals and volumes passed by Enter, then saved.
inline void DigitaNFe(TfrmVenda &frm, const TItensDigitados &itens, const char *foto = nullptr,
                      const std::function<void(TfrmVenda &)> &cliente = ClienteDemo)
{
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    Cabecalho(frm, cliente);
    for (int i = 0; i < 20 && Foco() != "edCodProd"; ++i)
        Tecla(Qt::Key_Return);
    for (const auto &[codigo, quantidade] : itens)
        ItemNFe(frm, codigo, quantidade);
    ASSERT_EQ(frm.cdsItens.RecordCount(), int(itens.size()));
    if (foto)
        Screenshot(frm, foto);
    FechaNFe(frm);
}

// An NF-e of the demo customer typed in the NF-e window from the menu, saved
// and authorised; its DANFE preview saved as a PDF. Typed by `digita` when
// given (a road of its own through the same `itens`), else by DigitaNFe.
inline void EmiteNFe(TDemoNoAr &demo, const TItensDigitados &itens, const char *numero,
                     const std::function<void(TfrmVenda &)> &digita = {})
{
    TPreviewEmPdf preview(demo.home.filePath(QStringLiteral("danfe-%1.pdf").arg(QLatin1String(numero))));
    ScriptedBoxes caixas;
    for (size_t i = 0; i < itens.size(); ++i)
        caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
    caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());
    TModalScript janelas;
    janelas.Expect("TfrmVenda", [&](QDialog &d) {
        auto &frm = static_cast<TfrmVenda &>(d);
        if (digita) {
            frm.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
            digita(frm);
        } else {
            DigitaNFe(frm, itens);
        }
        EXPECT_EQ(frm.edNota->text(), numero);
    });
    demo.frm->VENDANFE1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_EQ(preview.vezes, 1);
}

// A counter sale by keys (F2 ... F3) sent at once and authorised.
inline void VendaAutorizada(TDemoNoAr &demo, const TItensDigitados &itens, const char *pago)
{
    TCaixas caixas;
    caixas.Espera("Deseja enviar NFCE agora?", mrYes);
    caixas.Espera("NFC-e AUTORIZADA");
    demo.Venda(itens, pago);
    demo.Grava();
}

// A counter sale by keys while the authority is out of reach: issued in
// contingency; the authority answers again afterwards.
inline void VendaEmContingencia(TDemoNoAr &demo, const TItensDigitados &itens, const char *pago)
{
    demo.sefaz->Parar();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera("NFC-e EMITIDA EM CONTINGÊNCIA");
        demo.Venda(itens, pago);
        demo.Grava();
    }
    demo.sefaz->Retomar();
}

// The list of the counter's sales (F7), the step given the window.
inline void NaListaDeVendas(TDemoNoAr &demo, const std::function<void(TfrmConsultaNFCE &)> &passo)
{
    TModalScript janelas;
    janelas.Expect("TfrmConsultaNFCE", [&](QDialog &d) { passo(static_cast<TfrmConsultaNFCE &>(d)); });
    demo.Tecla(Qt::Key_F7);
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
}

// The row of the list with the receipt number.
inline int LinhaDaVenda(const TGradeNFCE &g, int numero)
{
    for (int i = 0; i < g.rowCount(); ++i)
        if (g.item(i, TGradeNFCE::Coluna("NUMERO_NF"))->text().toInt() == numero)
            return i;
    return -1;
}

inline QString CelulaDaVenda(const TGradeNFCE &g, int linha, const char *campo)
{
    const QTableWidgetItem *c = g.item(linha, TGradeNFCE::Coluna(QLatin1String(campo)));
    return c ? c->text().trimmed() : QString();
}

// The text of the report the window's "GERAR" previews, saved as a PDF.
template <class TJanela>
QString RelatorioDoMenu(QAction *menu, const char *janela, const QString &pdf,
                        const std::function<void(TJanela &)> &antes = {})
{
    TPreviewEmPdf preview(pdf);
    TModalScript janelas;
    janelas.Expect(janela, [&](QDialog &d) {
        auto &frm = static_cast<TJanela &>(d);
        if (antes)
            antes(frm);
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.vezes > 0; }, 20000));
    });
    menu->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    return preview.vezes > 0 ? ReportTest::PdfTexto(pdf) : QString();
}

// The Sintegra window's period typed: from the first of this month to today.
inline void DoMesAteHoje(TfrmSintegra &frm)
{
    const QDate dia = QDate::currentDate();
    frm.mskDtIni->setFocus();
    QTest::keyClick(frm.mskDtIni, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtIni, QDate(dia.year(), dia.month(), 1).toString("ddMMyyyy"));
    frm.mskDtFim->setFocus();
    QTest::keyClick(frm.mskDtFim, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtFim, dia.toString("ddMMyyyy"));
}

// The month's Sintegra file made in its window by keys, saved as `arquivo`
// (the window warns of what its list names), with the records `marcar`
// ticked ("Gerar 50") beside the window's own.
inline void GerarSintegraDoMes(TfrmSintegra &frm, const QString &arquivo, const QStringList &marcar = {})
{
    for (const QString &registro : marcar) {
        const QList<QListWidgetItem *> itens = frm.chListaReg->findItems("Gerar " + registro, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << Q(registro);
        frm.chListaReg->setFocus();
        frm.chListaReg->setCurrentItem(itens[0]);
        QTest::keyClick(frm.chListaReg, Qt::Key_Space);
        EXPECT_EQ(itens[0]->checkState(), Qt::Checked) << Q(registro);
    }
    DoMesAteHoje(frm);
    ScriptedBoxes caixas;
    caixas.ExpectSaveFile("Salvar Arquivo", arquivo);
    caixas.Expect("Geração concluída com avisos: veja a Lista de erros", "Informação");
    QTest::mouseClick(frm.btGerar, Qt::LeftButton);
}

// The fields of the lines of a record type in a SPED file.
inline QList<QStringList> CamposSped(const QString &arquivo, const QString &reg)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Q(arquivo);
    QList<QStringList> out;
    for (const QString &l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
        if (l.startsWith(u'|' + reg + u'|'))
            out << l.mid(reg.size() + 2).chopped(1).split(u'|');
    return out;
}

inline double ValorSped(const QString &texto) { return QString(texto).replace(u',', u'.').toDouble(); }

// The demo's company on the normal regime and its coffee at 18 %, so that a
// sale owes ICMS; the statements given run too; all before the program
// starts.
inline void NoRegimeNormal(TDemoNoAr &demo, std::initializer_list<const char *> mais = {})
{
    TZConnection con;
    con.Database = demo.home.filePath("BD/NFCE.FDB");
    con.Connect();
    ExecSql(con, "update EMPRESA set CRT = '3'");
    ExecSql(con, "update ITENS set ICMG = 18 where CODIG = '            4'");
    for (const char *sql : mais)
        ExecSql(con, sql);
}

// The shelf as isql-fb reads ITENS.ESTOQUE (by trimmed code), the program's
// connection closed meanwhile and opened again.
inline std::map<QString, double> Prateleira(TDemoNoAr &demo)
{
    demo.dm->conexFDB.Disconnect();
    const QString saida = RunIsql(demo.home.filePath("BD/NFCE.FDB"),
                                  "set heading off;\nselect 'E=' || trim(CODIG) || '=' || "
                                  "cast(coalesce(ESTOQUE, 0) as numeric(18, 3)) from ITENS;\n");
    demo.dm->conexFDB.Connect();
    std::map<QString, double> r;
    for (const QRegularExpressionMatch &m : QRegularExpression("E=(\\S+)=(-?[\\d.]+)").globalMatch(saida))
        r[m.captured(1)] = m.captured(2).toDouble();
    EXPECT_FALSE(r.empty()) << Q(saida);
    return r;
}

// A line edit typed as a user types it: a click, the text over what it
// held, then Enter when asked.
inline void Digitado(QLineEdit *edit, const QString &texto, bool enter = true)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// A date typed over the one a date field holds.
inline void DataDigitada(QDateEdit *campo, const QDate &dia)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, dia.toString("dd/MM/yyyy"));
}

} // namespace DemoTest
