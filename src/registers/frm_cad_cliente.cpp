/*
 * Sets up the shared register window for the table ARQCLIC and ties one extra text field, limited
 * to 30 characters, to its EMAIL column.
 */
#include "registers/frm_cad_cliente.h"

#include <QLineEdit>

TfrmCadCliente::TfrmCadCliente(TPrincipalCadastro principal, QWidget *owner)
    : TfrmCadastro({QStringLiteral("TfrmCadCliente"), QStringLiteral("CADASTRO DE CLIENTES"), QStringLiteral("ARQCLIC"),
                    QStringLiteral("SEQ_CLI"), true, QStringLiteral("Erro ao Gravar CLIENTE"), 10},
                   std::move(principal), owner)
{
    edEmail = NovoTexto(30);
    AdicionarCampo(QStringLiteral("E-MAIL"), QStringLiteral("EMAIL"), edEmail);
}
