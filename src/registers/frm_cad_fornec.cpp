/*
 * Hands the supplier table, its counter and its texts to the shared register window, and adds no
 * field or behaviour.
 */
#include "registers/frm_cad_fornec.h"

TfrmCadFornec::TfrmCadFornec(TPrincipalCadastro principal, QWidget *owner)
    : TfrmCadastro({QStringLiteral("TfrmCadFornec"), QStringLiteral("CADASTRO DE FORNECEDORES"),
                    QStringLiteral("ARQFOR"), QStringLiteral("SEQ_FOR"), false,
                    QStringLiteral("Erro ao Gravar FORNECEDOR"), 20},
                   std::move(principal), owner)
{
}
