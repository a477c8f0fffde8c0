/*
 * Walks the registers of a SPED block 0 and returns one notice for each CNPJ that FisValidador
 * reports as alphanumeric, in register order. The walks append the result for each record, empty
 * or not, and SemVazios drops the empty ones at the end. The overloads differ because one layout
 * holds a single accountant and its participants under 0001, while the other holds lists of
 * accountants and of establishments with participants of their own.
 */
#include "fiscalfiles/cnpj_alfa_notices.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/validation/tax_id_validation.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"

namespace {

template <class L>
void Participantes(QStringList &avisos, const L &lista)
{
    for (int i = 0; i < lista.Count(); ++i) {
        const auto &r = *lista.Items(i);
        avisos << AvisoCNPJAlfanumerico(QStringLiteral("0150"), r.COD_PART + u' ' + r.NOME, r.CNPJ);
    }
}

QStringList SemVazios(QStringList avisos)
{
    avisos.removeAll(QString());
    return avisos;
}

} // namespace

QString AvisoCNPJAlfanumerico(const QString &registro, const QString &quem, const QString &cnpj)
{
    if (!FisValidador::CNPJAlfanumerico(cnpj))
        return QString();
    // The names come as the registers' columns keep them, padded.
    return QStringLiteral("CNPJ alfanumérico em campo numérico: registro %1, %2, %3")
        .arg(registro, Trim(quem), Trim(cnpj));
}

QStringList AvisosCNPJAlfanumerico(const FisEFDBloco_0_Class::TBloco_0 &b)
{
    QStringList avisos;
    // A block without this register is skipped.
    if (b.Registro0000())
        avisos << AvisoCNPJAlfanumerico(QStringLiteral("0000"), b.Registro0000()->NOME, b.Registro0000()->CNPJ);
    if (b.Registro0001()) {
        const auto &contador = b.Registro0001()->Registro0100;
        avisos << AvisoCNPJAlfanumerico(QStringLiteral("0100"), contador.NOME, contador.CNPJ);
        Participantes(avisos, b.Registro0001()->Registro0150);
    }
    return SemVazios(avisos);
}

QStringList AvisosCNPJAlfanumerico(const FisEPCBloco_0_Class::TBloco_0 &b)
{
    QStringList avisos;
    if (b.Registro0000())
        avisos << AvisoCNPJAlfanumerico(QStringLiteral("0000"), b.Registro0000()->NOME, b.Registro0000()->CNPJ);
    if (const auto *r0001 = b.Registro0001()) {
        for (int i = 0; i < r0001->Registro0100.Count(); ++i) {
            const auto &contador = *r0001->Registro0100.Items(i);
            avisos << AvisoCNPJAlfanumerico(QStringLiteral("0100"), contador.NOME, contador.CNPJ);
        }
        for (int i = 0; i < r0001->Registro0140.Count(); ++i) {
            const auto &est = *r0001->Registro0140.Items(i);
            avisos << AvisoCNPJAlfanumerico(QStringLiteral("0140"), est.NOME, est.CNPJ);
            // Participants follow their establishment, and one listed under two establishments
            // yields two notices.
            Participantes(avisos, est.Registro0150);
        }
    }
    return SemVazios(avisos);
}
