#include "fiscal/codes/codes_payment_transport.h"

#include "fiscal/codes/codes_payment_transport_tables.h"

namespace pcnConversao {

PCN_PAYMENT_TRANSPORT_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

QString FormaPagamentoToDescricao(TpcnFormaPagamento t)
{
    return EnumeradoToStr(t, tables::FormaPagamento, &CodeTextEntry<TpcnFormaPagamento>::text);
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
