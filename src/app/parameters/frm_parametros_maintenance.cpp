// The parameters window's maintenance buttons and the windows it opens.
#include "app/parameters/frm_parametros.h"

#include "app/company/frm_empresa.h"
#include "data/dm_conexao.h"
#include "app/parameters/maintenance.h"
#include "app/parameters/parametros_marca.h"
#include "app/home/program_folder.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"

#include <QApplication>

void TfrmParametros::btAtualizarFBClick()
{
    TZQuery qryAtuBD(&dmConexao->conexFDB);
    TMarcaParametros marca(*this);
    pAtualizaFB(qryAtuBD, marca);
}

void TfrmParametros::btCadEmpresaClick()
{
    // Lives on the stack, so the company window is destroyed as soon as ShowModalWindow returns.
    TfrmEmpresa frm(this);
    ShowModalWindow(frm);
}

void TfrmParametros::btAjusPisCofinsClick()
{
    // The rates come from the two edits and not from the stored row, so a rate typed but not yet
    // saved is the one applied.
    pAjustaPisCofins(dmConexao->conexFDB, LerTaxa(edAliqPis, kAliqPis), LerTaxa(edAliqCofins, kAliqCofins));
    ShowMessage(QStringLiteral("AJUSTE PROCESSADO"));
}

void TfrmParametros::btNFExcluidaClick()
{
    // The success message is inside the try, so it appears only when the adjustment has returned;
    // a failure shows its own title instead.
    try {
        pAjustaNFExcluida(dmConexao->conexFDB);
        ShowMessage(QStringLiteral("AJUSTE PROCESSADO"));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("ERRO AO PROCESSAR CORREÇÃO"), e);
    }
}

void TfrmParametros::btAjusProdCodBarraDuplClick()
{
    pAjustaCodBarraRepetido(dmConexao->conexFDB);
    ShowMessage(QStringLiteral("AJUSTE REALIZADO!"));
}

void TfrmParametros::btAjusSemGTinClick()
{
    pRetiraSemGtin(dmConexao->conexFDB);
    ShowMessage(QStringLiteral("CODIGO DE BARRA ATUALIZADOS"));
}

void TfrmParametros::btProdDupliClick()
{
    // The merge runs first: if it throws, SEQ_PROD keeps its old value. SetOwnerOnly precedes
    // UpdateFile, which writes the file.
    const int maior = pMesclaProdutosDuplicados(dmConexao->conexFDB);
    TMemIniFile ini(SettingsFileName());
    ini.WriteInteger(QStringLiteral("SEQ_PROD"), QStringLiteral("SEQ_PROD"), maior);
    ini.SetOwnerOnly(true);
    ini.UpdateFile();
    ShowMessage(QStringLiteral("AJUSTE PROCESSADO"));
}

void TfrmParametros::btProdImpVendClick()
{
    // Errors are shown as they are reported, and the closing message still follows whenever the
    // import returns.
    pImportaProdutosVendas(dmConexao->conexFDB, [](const QString &erro) { ShowMessage(erro); });
    ShowMessage(QStringLiteral("IMPORTADO PRODUTOS"));
}

void TfrmParametros::btRemoveAcentosProdClick()
{
    // Ignores the progress values and lets Qt handle pending events, such as repaints, during the
    // run.
    pRemoveAcentosProdutos(dmConexao->conexFDB, [](int, const QString &) { QApplication::processEvents(); });
}
