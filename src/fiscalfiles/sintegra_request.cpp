/*
 * Checks a request in a fixed order and returns the first failure with its message, title and
 * field, or nothing when every test passes.
 */
#include "fiscalfiles/sintegra_request.h"

#include "fiscalfiles/typed_dates.h"

std::optional<TFalhaPedido> ChecarPedidoSintegra(const QString &responsavel, const QString &dataInicial,
                                                 const QString &dataFinal, TDateTime hoje, TDateTime &ini,
                                                 TDateTime &fim)
{
    if (responsavel.isEmpty())
        return TFalhaPedido{QStringLiteral("Informe o nome do responsável"), QStringLiteral("Informação"),
                            TFalhaPedido::fcResponsavel};
    // Both dates must be read before the comparisons below. The caller should use ini and fim only
    // when no failure is returned.
    if (!FiscalFiles::LerData(dataFinal, fim) || !FiscalFiles::LerData(dataInicial, ini))
        return TFalhaPedido{QStringLiteral("Intervalo de datas inválido."), QStringLiteral("Erro"),
                            TFalhaPedido::fcDataInicial};
    if (ini > fim)
        return TFalhaPedido{QStringLiteral("Data Final não pode ser menor que a inicial"), QStringLiteral("Erro"),
                            TFalhaPedido::fcDataFinal};
    // Compares day with day, so a period ending today passes.
    if (fim > DateOf(hoje))
        return TFalhaPedido{QStringLiteral("Data Final não pode ser maior que a data atual"),
                            QStringLiteral("Erro"), TFalhaPedido::fcDataFinal};
    return std::nullopt;
}
