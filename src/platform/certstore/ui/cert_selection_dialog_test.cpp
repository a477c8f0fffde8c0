/*
 * Drives the selection window through the store layer's own entry point, with generated
 * certificates and no user. SelecionarCertificado blocks while the dialog is open, so the test
 * queues its answer beforehand with Responder and checks the captured values after the call
 * returns. It covers accepting a row, cancelling, and asking with no window installed.
 */
#include "platform/certstore/ui/cert_selection_dialog.h"

#include "platform/ui/offscreen_app_test_support.h"
#include "testing/test_certificates.h"
#include "platform/certstore/cert_store.h"
#include "testing/qstring_printer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QApplication &App()
{
    return OffscreenApp();
}

CertStore::TPedidoSelecao Pedido()
{
    CertStore::TPedidoSelecao p;
    p.Titulo = QStringLiteral("Selecione um Certificado");
    p.Texto = QStringLiteral("Selecione o Certificado que deseja utilizar:");
    p.Local = QStringLiteral("My");
    // Two one-byte serial numbers tell the certificates apart: 0x11 gives EMPRESA A at row 0 and
    // 0x22 gives EMPRESA B at row 1.
    for (const char *serial : {"\x11", "\x22"}) {
        TestCertificados::Opcoes o;
        o.serial = QByteArray(serial);
        o.cn = std::string("EMPRESA ") + (serial[0] == 0x11 ? "A" : "B") + " LTDA:11222333000181";
        const auto c = TestCertificados::Gerar(o);
        p.Certificados << CertStore::TStoreCertificados::ImportarPFX(c.pfx, c.senha)->Certificados().at(0);
    }
    return p;
}

// Runs `answer` on the dialog once it is shown.
void Responder(const std::function<void(TDialogoSelecaoCertificado &)> &answer)
{
    // A zero timer fires once an event loop runs, here the one of the modal dialog, so this has to
    // be called before the dialog is opened.
    QTimer::singleShot(0, [answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TDialogoSelecaoCertificado *>(w); d && d->isVisible())
                answer(*d);
    });
}

} // namespace

TEST(CertSelectionDialog, ShowsTheStoreAndGivesThePick)
{
    // Widgets need an application object, so this comes first.
    App();
    CertStoreUi::InstalarDialogoSelecao();
    const CertStore::TPedidoSelecao pedido = Pedido();

    QString titulo, texto, primeira;
    // Starts with the values that fail the checks below, so an answer that never ran is noticed.
    bool okAntes = true, emissorOculto = false, validadeVisivel = false;
    Responder([&](TDialogoSelecaoCertificado &d) {
        titulo = d.windowTitle();
        texto = d.lbTexto->text();
        primeira = d.grCertificados->item(0, CertStoreUi::colEmitidoPara)->text();
        okAntes = d.btBotoes->button(QDialogButtonBox::Ok)->isEnabled();
        emissorOculto = d.grCertificados->isColumnHidden(CertStoreUi::colEmitidoPor);
        validadeVisivel = !d.grCertificados->isColumnHidden(CertStoreUi::colValidade);
        d.grCertificados->selectRow(1);
        d.btBotoes->button(QDialogButtonBox::Ok)->click();
    });
    CertStore::TPedidoSelecao oculto = pedido;
    // Set on a copy, leaving the first request with its columns visible for the cancel case.
    oculto.OcultarEmissor = oculto.OcultarFinalidade = oculto.OcultarLocal = true;
    // The answer selected row 1, and that same number has to come back as the index.
    EXPECT_EQ(CertStore::SelecionarCertificado(oculto), 1);
    EXPECT_EQ(titulo, pedido.Titulo);
    EXPECT_EQ(texto, pedido.Texto);
    EXPECT_EQ(primeira, u"EMPRESA A LTDA:11222333000181");
    EXPECT_FALSE(okAntes);  // nothing picked yet
    EXPECT_TRUE(emissorOculto);
    EXPECT_TRUE(validadeVisivel);

    // Cancelling picks nothing.
    Responder([](TDialogoSelecaoCertificado &d) {
        // A row is selected before rejecting, to show that cancelling wins over the selection.
        d.grCertificados->selectRow(0);
        d.reject();
    });
    EXPECT_EQ(CertStore::SelecionarCertificado(pedido), -1);

    // Without a window nothing can be picked.
    CertStore::DefinirSelecionador({});
    EXPECT_EQ(CertStore::SelecionarCertificado(pedido), -1);
}
