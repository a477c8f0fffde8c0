/*
 * Turns payment, card brand and process values into codes, printed names and first days of
 * validity. The macro list defines both directions of each code conversion, and the printed names
 * come from the text column of the same table rows.
 */
#include "fiscal/codes/codes_payment_transport.h"

#include "fiscal/codes/codes_payment_transport_tables.h"

namespace pcnConversao {

PCN_PAYMENT_TRANSPORT_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

QString FormaPagamentoToDescricao(TpcnFormaPagamento t)
{
    return EnumeradoToStr(t, tables::FormaPagamento, &CodeTextEntry<TpcnFormaPagamento>::text);
}

QDate FormaPagamentoInicioVigencia(TpcnFormaPagamento t)
{
    switch (t) {
    case fpPagamentoInstantaneoEstatico:
    case fpCreditoEmLoja:
    case fpPagamentoEletronicoNaoInformado:
        return QDate(2024, 7, 1);
    case fpPagamentoPosterior:
        return QDate(2025, 11, 3);
    // A newly added code lands here and counts as valid from 2020 unless it gets its own case.
    default:
        return QDate(2020, 1, 1);
    }
}

QString BandeiraCartaoToDescStr(TpcnBandeiraCartao t)
{
    return EnumeradoToStr(t, tables::BandeiraCartao, &CodeTextEntry<TpcnBandeiraCartao>::text);
}

QString indProcToDescrStr(TpcnIndicadorProcesso t)
{
    return EnumeradoToStr(t, tables::indProc, &CodeTextEntry<TpcnIndicadorProcesso>::text);
}

} // namespace pcnConversao
