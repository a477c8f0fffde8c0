// The IBS/CBS classification of a product without one: the settings give it
// (section IBSCBS, keys CST_PADRAO and CCLASSTRIB_PADRAO), CST 000 /
// cClassTrib 000001 when they do not; checked against the official table for
// the note's date and model before the note is built.
//
//   const TClassificacaoIbsCbs padrao = ClassificacaoPadraoIbsCbsDasConfiguracoes(ini);   // {"000", "000001"}
//   ConfereClassificacaoPadraoIbsCbs(padrao, QDate(2026, 3, 2), 65);   // raises EIbsCbs naming the setting when refused
#pragma once

#include <QDate>
#include <QString>

class TMemIniFile;

// An item's CST and cClassTrib.
struct TClassificacaoIbsCbs {
    QString cst, cClassTrib;
};

// The default when the settings give none: CST 000, cClassTrib 000001.
inline TClassificacaoIbsCbs ClassificacaoIbsCbsSemConfiguracao()
{
    return {QStringLiteral("000"), QStringLiteral("000001")};
}

// The default of the settings; each key absent or empty: that of ClassificacaoIbsCbsSemConfiguracao.
TClassificacaoIbsCbs ClassificacaoPadraoIbsCbsDasConfiguracoes(const TMemIniFile &ini);

// Raises EIbsCbs, naming the settings' keys, when the default's CST or
// cClassTrib is not in the table, the cClassTrib is not of that CST, is not
// allowed in the model or is not valid on the date of issue.
void ConfereClassificacaoPadraoIbsCbs(const TClassificacaoIbsCbs &padrao, QDate emissao, int modelo);
