/*
 * Finds the three rates of a year of issue, tax by tax, in two tables of the same row type: the
 * settings' rows first, then the built-in ones. The settings' rows are parsed from the INI
 * separately, and the caller must pass them to the lookup, since nothing is kept here between
 * calls. A tax with no row for the year ends the lookup with an exception, so no partial set of
 * rates comes out.
 */
#include "issuing/builder/ibscbs_rates.h"

#include "fiscal/core/ini_file.h"

#include <QStringList>

#include <array>

namespace {

// Raw units are ten-thousandths, so 1000 is 0.10 %. Both years are inclusive; a year past a tax's
// last row has no rate here.
constexpr std::array kDosTextos = {
    TAliquotaDatada{TTributoIbsCbs::IbsUf, 2025, 2026, Currency::FromRaw(1000), "UB18-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsUf, 2027, 2028, Currency::FromRaw(500), "UB18-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsMun, 2025, 2026, Currency::FromRaw(0), "UB37-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsMun, 2027, 2028, Currency::FromRaw(500), "UB37-10"},
    TAliquotaDatada{TTributoIbsCbs::Cbs, 2025, 2026, Currency::FromRaw(9000), "UB56-10"},
};

// The first matching row wins, so order matters if ranges overlap. The result points into the
// table.
const TAliquotaDatada *Procura(std::span<const TAliquotaDatada> tabela, TTributoIbsCbs t, int ano)
{
    for (const TAliquotaDatada &a : tabela)
        if (a.tributo == t && ano >= a.anoInicio && ano <= a.anoFim)
            return &a;
    return nullptr;
}

Currency Aliquota(TTributoIbsCbs t, int ano, std::span<const TAliquotaDatada> publicadas)
{
    const TAliquotaDatada *a = Procura(publicadas, t, ano);
    if (!a)
        a = Procura(kDosTextos, t, ano);
    // A null pointer means no rate, not a zero one: the municipal 0.00 of 2026 is a found row.
    if (!a)
        throw EAliquotaIbsCbs(QStringLiteral("Sem alíquota publicada de %1 para o ano de %2: informe-a nas configurações "
                                             "(seção IBSCBS) antes de emitir.")
                                  .arg(NomeTributoIbsCbs(t))
                                  .arg(ano));
    return a->aliquota;
}

} // namespace

std::span<const TAliquotaDatada> AliquotasIbsCbsDosTextos() { return kDosTextos; }

QString NomeTributoIbsCbs(TTributoIbsCbs t)
{
    switch (t) {
    case TTributoIbsCbs::IbsUf:
        return QStringLiteral("IBS da UF");
    case TTributoIbsCbs::IbsMun:
        return QStringLiteral("IBS do Município");
    case TTributoIbsCbs::Cbs:
        return QStringLiteral("CBS");
    }
    return {};
}

TAliquotasIbsCbs AliquotasIbsCbs(QDate emissao, std::span<const TAliquotaDatada> publicadas)
{
    const int ano = emissao.year();
    return {Aliquota(TTributoIbsCbs::IbsUf, ano, publicadas), Aliquota(TTributoIbsCbs::IbsMun, ano, publicadas),
            Aliquota(TTributoIbsCbs::Cbs, ano, publicadas)};
}

std::vector<TAliquotaDatada> AliquotasIbsCbsDasConfiguracoes(const TMemIniFile &ini)
{
    const std::pair<const char *, TTributoIbsCbs> prefixos[] = {
        {"IBSUF_", TTributoIbsCbs::IbsUf}, {"IBSMUN_", TTributoIbsCbs::IbsMun}, {"CBS_", TTributoIbsCbs::Cbs}};
    QStringList chaves;
    ini.ReadSection(QStringLiteral("IBSCBS"), chaves);
    std::vector<TAliquotaDatada> aliquotas;
    for (const QString &chave : chaves)
        for (const auto &[prefixo, tributo] : prefixos) {
            const QString p = QString::fromLatin1(prefixo);
            bool ano = false;
            const int a = chave.mid(p.size()).toInt(&ano);
            // The four-digit year is required: CBS_2027 passes, CBS_27 is skipped.
            if (!chave.startsWith(p, Qt::CaseInsensitive) || !ano || chave.size() != p.size() + 4)
                continue;
            const QString texto = ini.ReadString(QStringLiteral("IBSCBS"), chave, QString()).trimmed();
            // 0 and 100 are accepted; "0,9%" or "-1" throws, and no rows are returned.
            const std::optional<Currency> v = Currency::FromPlainDecimal(QString(texto).replace(u',', u'.').toStdU16String());
            if (!v || *v < Currency() || *v > Currency(100))
                throw EAliquotaIbsCbs(QStringLiteral("Alíquota inválida nas configurações (seção IBSCBS): %1=%2")
                                          .arg(chave, texto));
            // Each key covers a single year.
            aliquotas.push_back({tributo, a, a, *v, "configurações"});
        }
    return aliquotas;
}
