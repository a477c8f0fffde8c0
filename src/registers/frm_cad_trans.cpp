/*
 * Adds a plate and a contact to the shared register window and puts the plate through the same
 * check when its field is left and when the record is stored. The overrides handle edPlaca alone
 * and pass the other fields to TfrmCadastro.
 */
#include "registers/frm_cad_trans.h"

#include "data/vehicle_plate.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/message_boxes.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

// A plate of either form with its state, or a blank field.
bool PlacaAceita(const QString &texto)
{
    if (PlacaEmBranco(texto))
        return true;
    // A plate that parses but has an empty UF is refused as well.
    const std::optional<TPlacaVeiculo> placa = PlacaVeiculo(texto);
    return placa && !placa->UF.isEmpty();
}

} // namespace

TfrmCadTrans::TfrmCadTrans(TPrincipalCadastro principal, QWidget *owner)
    : TfrmCadastro({QStringLiteral("TfrmCadTrans"), QStringLiteral("CADASTRO DE TRANSPORTADORA"),
                    QStringLiteral("ARQCLIT"), QStringLiteral("SEQ_TRANS"), false,
                    QStringLiteral("Erro ao Gravar TRANSPORTADORA"), 10},
                   std::move(principal), owner)
{
    edPlaca = new QLineEdit(pnlDados);
    SetEditMask(edPlaca, kMascaraPlaca);
    edContato = NovoTexto();
    AdicionarCampo(QStringLiteral("PLACA"), QStringLiteral("PLACA"), edPlaca);
    AdicionarCampo(QStringLiteral("CONTATO"), QStringLiteral("CONTATO"), edContato);
    SetOnExit(edPlaca, [this] { edPlacaExit(); });
}

void TfrmCadTrans::edPlacaExit()
{
    const QString texto = MaskedText(edPlaca);
    if (!PlacaAceita(texto)) {
        // Focus returns to the plate, so the user can correct it once the message is closed.
        edPlaca->setFocus(Qt::OtherFocusReason);
        ShowMessage(kPlacaCadastroInvalida);
        return;
    }
    if (!PlacaEmBranco(texto))
        SetMaskedText(edPlaca, PlacaGravada(texto));   // upper case, the register's form
}

QVariant TfrmCadTrans::ValorGravado(const TCampo &campo) const
{
    if (campo.controle != edPlaca)
        return TfrmCadastro::ValorGravado(campo);
    // Checked again at the store, which does not rely on the exit handler having accepted the
    // text. The exception leaves no value to write, and its text has the line break replaced by a
    // blank.
    const QString texto = MaskedText(edPlaca);
    if (!PlacaAceita(texto))
        throw std::runtime_error(QString(kPlacaCadastroInvalida).replace(u'\r', u' ').toStdString());
    return PlacaGravada(texto);
}

QString TfrmCadTrans::TextoExibido(const TCampo &campo, const QVariant &valor) const
{
    if (campo.controle != edPlaca)
        return TfrmCadastro::TextoExibido(campo, valor);
    return PlacaExibida(valor.toString());
}
