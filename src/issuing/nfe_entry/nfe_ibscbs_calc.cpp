/*
 * Turns the window's items into entries for CalculaIbsCbs and returns the note it computes. Each
 * item is paired with its product by code, classified, and given the figures of its base. Entries
 * keep the order of the items, so result k belongs to item k.
 */
#include "issuing/nfe_entry/nfe_ibscbs_calc.h"

#include "issuing/builder/document_parts.h"
#include "issuing/builder/ibscbs_document.h"
#include "nfe/model/nfe.h"

namespace NfeEntry {

TValoresItemIbsCbs ValoresIbsCbsDoItemNFe(const NfeTaxItem &item, const TProdutoCadastro &produto,
                                          const TDadosServico::TParametrosPrincipal &principal)
{
    TPIS pis;
    TCOFINS cofins;
    Currency totalPis, totalCofins;
    // PIS and COFINS fall on the value less the discount: 100 with a discount of 5 is charged on
    // 95.
    PisCofinsItem(pis, cofins, produto, principal, item.tProd - item.rDESCONTO, totalPis, totalCofins);
    return {.vProd = item.tProd,
            .vFrete = item.rFrete,
            .vSeg = item.rSeguro,
            .vOutro = item.rOutrasDesp + item.rOUTRAS,
            .vDesc = item.rDESCONTO,
            .vPIS = pis.vPIS,
            .vCOFINS = cofins.vCOFINS,
            .vICMS = item.vICMS};
}

TIbsCbsNota IbsCbsDaNotaNFe(std::span<const NfeTaxItem> itens, const NfeIbsCbsEntrada &e,
                            const QHash<QString, TProdutoCadastro> &produtos)
{
    std::vector<TItemIbsCbsEntrada> entrada;
    bool padrao = false;
    for (const NfeTaxItem &item : itens) {
        // A code missing from `produtos` yields an empty product here, not an error.
        const TProdutoCadastro p = produtos.value(item.CODPROD);
        const TClassificacaoIbsCbs c = ClassificacaoDoProduto(p, e.padrao, padrao);
        entrada.push_back({c.cst, c.cClassTrib, ValoresIbsCbsDoItemNFe(item, p, e.principal)});
    }
    // One flag serves the whole note, so the default is checked once, before anything is computed.
    ConferePadraoUsado(e.padrao, padrao, e.nota);
    return CalculaIbsCbs(e.nota, entrada);
}

} // namespace NfeEntry
