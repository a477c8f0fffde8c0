/*
 * Packs the type counts into 90 lines, adds the closing line, and only then stamps the number of
 * lines on them all, since it is not known earlier.
 */
#include "sintegra/sintegra_totals.h"

namespace Sintegra {

std::vector<TRegistro90> Registros90(const TRegistro10 &informante, const std::vector<TSintegraTotal> &totais,
                                     int linhasAntes)
{
    auto novo = [&] {
        TRegistro90 r;
        r.CNPJ = informante.CNPJ;
        r.Inscricao = informante.Inscricao;
        return r;
    };
    std::vector<TRegistro90> linhas;
    int noLinha = TotaisPorRegistro90;
    for (const TSintegraTotal &t : totais) {
        if (t.Quantidade <= 0)
            continue;
        // noLinha starts full, so the first counted type opens the first line, and with no types
        // none is opened.
        if (noLinha == TotaisPorRegistro90) {
            linhas.push_back(novo());
            noLinha = 0;
        }
        linhas.back().Totais += t.Tipo + FormatInteger(t.Quantidade, TSintegraWord::IntZ, 8);
        ++noLinha;
    }
    linhas.push_back(novo());
    // Counted after the closing line is added, so the grand total includes it: 57 lines before and
    // three 90 lines give 60.
    const int quantas = int(linhas.size());
    linhas.back().Totais = QStringLiteral("99") + FormatInteger(linhasAntes + quantas, TSintegraWord::IntZ, 8);
    for (TRegistro90 &r : linhas)
        r.NumeroRegistros = quantas;
    return linhas;
}

} // namespace Sintegra
