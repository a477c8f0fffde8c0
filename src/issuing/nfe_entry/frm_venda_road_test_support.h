// Test support of the road tests that type notes into the NF-e entry window
// and send them through the issuing service to the local authority: the
// window set up for it, a field typed over, a product opened through its
// panels, and the save answered and waited for.
//
//   TfrmVenda frm(dm.conexFDB, u"SP"_s);
//   const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
//   NFeRoad::Digita(frm.edCFOP_COD, u"5102"_s);
//   NFeRoad::Abre(frm, u"1"_s);  NFeItemsTest::Registra(frm, u"3"_s, QString());
//   NFeRoad::SalvaAutorizada(frm);
#pragma once

#include "issuing/nfe_entry/frm_venda_items_test_support.h"
#include "issuing/nfe_entry/nfe_windows.h"

#include <QComboBox>
#include <QTimer>

namespace NFeRoad {

// The window over the issuing service, saving at the first tick, shown.
inline std::unique_ptr<TServicoNFe> Prepara(TfrmVenda &frm, const QString &ini, std::function<TfrmConfFIS &()> conf)
{
    frm.ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem);
    std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor(std::move(conf));
    frm.servicoNFe = servico.get();
    frm.tSalvaNF->setInterval(1);
    NFeItemsTest::Mostrar(frm);
    return servico;
}

// A text typed over the field's own, then Tab.
inline void Digita(QLineEdit *ed, const QString &texto)
{
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Tab);
}

// The product looked up by its code and confirmed through the panels; an
// item whose CFOP computes IPI takes the first IPI CST line.
inline void Abre(TfrmVenda &frm, const QString &codigo)
{
    NFeItemsTest::AbreAteModalidade(frm, codigo);
    if (::testing::Test::HasFatalFailure())
        return;
    if (frm.cbIPI->currentText() == u"S") {
        frm.cbIpiProd->setFocus();
        QTest::keyClick(frm.cbIpiProd, Qt::Key_Down);
        frm.cbIpiProd->hidePopup();
    }
    NFeItemsTest::Clica(frm.btConfCFOP);
    ASSERT_TRUE(frm.edUnProd->hasFocus());
}

// The save asked from "NUMERO" by Tab, answered Yes, authorised, waited for.
inline void SalvaAutorizada(TfrmVenda &frm)
{
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("DESEJA SALVAR NFe?"), QStringLiteral("ATENÇÃO"), mrYes);
    boxes.ExpectFirstLine(QStringLiteral("NF-e AUTORIZADA"), ApplicationTitle());
    frm.pnlTotais->setEnabled(true);
    frm.edNumero->setFocus();
    QTest::keyClick(frm.edNumero, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 20000));
}

} // namespace NFeRoad
