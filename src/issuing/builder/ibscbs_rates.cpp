#include "issuing/builder/ibscbs_rates.h"

#include <array>

namespace {

constexpr std::array kDosTextos = {
    TAliquotaDatada{TTributoIbsCbs::IbsUf, 2025, 2026, Currency::FromRaw(1000), "UB18-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsUf, 2027, 2028, Currency::FromRaw(500), "UB18-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsMun, 2025, 2026, Currency::FromRaw(0), "UB37-10"},
    TAliquotaDatada{TTributoIbsCbs::IbsMun, 2027, 2028, Currency::FromRaw(500), "UB37-10"},
    TAliquotaDatada{TTributoIbsCbs::Cbs, 2025, 2026, Currency::FromRaw(9000), "UB56-10"},
};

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
