// The IBS and CBS on the NF-e entry window: for an issuer whose notes carry
// the group, each item's figures in the item list and the note's totals
// under the other totals, computed by IbsCbsDaNotaNFe from the items as they
// stand, the products' register and the settings, as the document is built.
#include "issuing/nfe_entry/frm_venda.h"

#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "issuing/builder/ibscbs_rates.h"
#include "issuing/nfe_entry/nfe_ibscbs_calc.h"
#include "issuing/nfe_entry/nfe_items.h"
#include "issuing/tools/tool_window.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/regional_settings.h"

#include <QLineEdit>

#include <tuple>

namespace {

int Crt(const QString &emitCRT) { return emitCRT.trimmed().left(1).toInt(); }

} // namespace

bool TfrmVenda::fRegimeComIbsCbs() const { return !InicioIbsCbsDoRegime(Crt(fEmitCRT)).isNull(); }

void TfrmVenda::MostraCamposIbsCbs()
{
    if (!fRegimeComIbsCbs() || pnlIbsCbs->isVisibleTo(pnlTotais))
        return;
    pnlIbsCbs->show();
    const std::tuple<const char *, const char *, int, const char *> colunas[] = {
        {"CST_IBSCBS", "CST IBS/CBS", 80, ""},
        {"CCLASSTRIB", "CCLASSTRIB", 80, ""},
        {"bIBSCBS", "BC IBS/CBS", 90, ",0.00"},
        {"pIBSUF", "% IBS UF", 70, ",0.00##"},
        {"vIBSUF", "IBS UF", 70, ",0.00"},
        {"pIBSMun", "% IBS MUN.", 80, ",0.00##"},
        {"vIBSMun", "IBS MUN.", 70, ",0.00"},
        {"pCBS", "% CBS", 60, ",0.00##"},
        {"vCBS", "CBS", 70, ",0.00"},
        {"pRedIBS", "% RED. IBS", 80, ",0.00##"},
        {"pRedCBS", "% RED. CBS", 80, ",0.00##"},
    };
    for (const auto &[campo, titulo, largura, formato] : colunas)
        dbListaItens->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo), largura, true, QLatin1String(formato));
}

void TfrmVenda::pRecalculaIbsCbs()
{
    falhaIbsCbs.clear();
    if (!fRegimeComIbsCbs()) // no IBS/CBS field, column or stored figure
        return;
    QLineEdit *const campos[] = {edBIbsCbs, edVIbsUF, edVIbsMun, edVIbs, edVCbs};
    TIbsCbsNota n;
    if (cdsItens.Active()) {
        const std::vector<NfeEntry::NfeTaxItem> itens = ItensDaLista(cdsItens, fEmitCRT);
        const TMemIniFile ini(fArquivoIni);
        try {   // a settings' rate that is no rate refuses the save as the items' faults do
            const std::vector<TAliquotaDatada> aliquotas = AliquotasIbsCbsDasConfiguracoes(ini);
            const NfeEntry::NfeIbsCbsEntrada e{.nota = {.crt = Crt(fEmitCRT),
                                                        .modelo = 55,
                                                        .emissao = fDataDigitada(MaskedText(edEmissao)),
                                                        .aliquotasPublicadas = aliquotas},
                                               .principal = fPrincipal,
                                               .padrao = ClassificacaoPadraoIbsCbsDasConfiguracoes(ini)};
            n = NfeEntry::IbsCbsDaNotaNFe(itens, e, LerProdutosCadastro(fConexao, CodigosDosItens(cdsItens)));
        } catch (const EIbsCbs &erro) {
            falhaIbsCbs = erro.Message();
        } catch (const EAliquotaIbsCbs &erro) {
            falhaIbsCbs = erro.Message();
        }
    }
    MostraIbsCbsNosItens(cdsItens, n);
    const Currency totais[] = {n.total.vBCIBSCBS, n.total.vIBSUF, n.total.vIBSMun, n.total.vIBS, n.total.vCBS};
    for (size_t k = 0; k < std::size(campos); ++k)
        campos[k]->setText(n.total.grupo ? FormatCurr(QStringLiteral("0.00"), totais[k], RegionalSettings())
                                         : QString());
}
