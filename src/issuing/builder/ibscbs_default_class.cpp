/*
 * Reads the classification the settings give to products without one, and tests such a pair
 * against the official table. Reading never refuses: blank keys fall back to the built-in pair,
 * and anything else is passed on as typed, less outer spaces. The check is a separate, later step
 * that needs the note's date and model; it returns quietly or raises EIbsCbs with both values in
 * the text.
 */
#include "issuing/builder/ibscbs_default_class.h"

#include "fiscal/codes/ibscbs_tables.h"
#include "fiscal/core/ini_file.h"
#include "issuing/builder/ibscbs_item.h"

namespace {

const QString kSecao = QStringLiteral("IBSCBS");

QString Ler(const TMemIniFile &ini, const QString &chave, const QString &padrao)
{
    const QString v = ini.ReadString(kSecao, chave, QString()).trimmed();
    return v.isEmpty() ? padrao : v;
}

[[noreturn]] void Recusa(const TClassificacaoIbsCbs &p, const QString &motivo)
{
    // The three-argument arg fills the markers in one pass, so a %1 inside a settings value stays
    // as typed.
    throw EIbsCbs(QStringLiteral("Classificação padrão do IBS/CBS das configurações (seção IBSCBS, CST_PADRAO=%1, "
                                 "CCLASSTRIB_PADRAO=%2): %3")
                      .arg(p.cst, p.cClassTrib, motivo));
}

} // namespace

TClassificacaoIbsCbs ClassificacaoPadraoIbsCbsDasConfiguracoes(const TMemIniFile &ini)
{
    // Each key falls back on its own: CST_PADRAO=200 alone gives 200 / 000001, which the check
    // refuses because that cClassTrib belongs to CST 000.
    const TClassificacaoIbsCbs padrao = ClassificacaoIbsCbsSemConfiguracao();
    return {Ler(ini, QStringLiteral("CST_PADRAO"), padrao.cst),
            Ler(ini, QStringLiteral("CCLASSTRIB_PADRAO"), padrao.cClassTrib)};
}

void ConfereClassificacaoPadraoIbsCbs(const TClassificacaoIbsCbs &padrao, QDate emissao, int modelo)
{
    const TCstIbsCbs *c = CstIbsCbs(padrao.cst);
    if (!c)
        Recusa(padrao, QStringLiteral("CST inexistente na tabela oficial"));
    const TClassTribIbsCbs *k = ClassTribIbsCbs(padrao.cClassTrib);
    if (!k)
        Recusa(padrao, QStringLiteral("cClassTrib inexistente na tabela oficial"));
    // Recusa never returns, so both pointers are set from here on.
    if (k->cst != c->cst)
        Recusa(padrao, QStringLiteral("cClassTrib de outro CST (%1)").arg(k->cst));
    if (!k->PermitidoNoModelo(modelo))
        Recusa(padrao, QStringLiteral("cClassTrib não permitido na %1")
                           .arg(modelo == 65 ? QStringLiteral("NFC-e") : QStringLiteral("NF-e")));
    if (!k->ValidoEm(emissao))
        Recusa(padrao, QStringLiteral("cClassTrib fora de vigência em %1").arg(emissao.toString(QStringLiteral("dd/MM/yyyy"))));
}
