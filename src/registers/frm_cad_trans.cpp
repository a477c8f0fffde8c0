#include "registers/frm_cad_trans.h"

#include "platform/ui/edit_mask.h"

#include <QLineEdit>

TfrmCadTrans::TfrmCadTrans(TPrincipalCadastro principal, QWidget *owner)
    : TfrmCadastro({QStringLiteral("TfrmCadTrans"), QStringLiteral("CADASTRO DE TRANSPORTADORA"),
                    QStringLiteral("ARQCLIT"), QStringLiteral("SEQ_TRANS"), false,
                    QStringLiteral("Erro ao Gravar TRANSPORTADORA"), 10},
                   std::move(principal), owner)
{
    edPlaca = new QLineEdit(pnlDados);
    SetEditMask(edPlaca, QStringLiteral("AAA-9999/AA"));
    edContato = NovoTexto();
    AdicionarCampo(QStringLiteral("PLACA"), QStringLiteral("PLACA"), edPlaca);
    AdicionarCampo(QStringLiteral("CONTATO"), QStringLiteral("CONTATO"), edContato);
}
