// fGerarNFCe: one stored sale (NFCE_CAPA with its NFCE_ITENS and
// NFCE_PGTO rows) into an NFC-e in the NF-e component's list, its XML
// generated, and each item's tax figures written back to NFCE_ITENS (the
// IBS/CBS totals to NFCE_CAPA). The sale is read, the document built from
// plain values, the figures written back.
#include "issuing/builder/build_road.h"

#include "data/dm_conexao.h"
#include "data/shared_routines.h"
#include "fiscal/core/ini_file.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "issuing/builder/nfce_document.h"
#include "issuing/builder/nfce_ibscbs_rows.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/builder/register_checks.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_connection.h"
#include "platform/ui/message_boxes.h"

namespace {

QString TextoDe(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

namespace Emissao {

bool fGerarNFCe(TContextoEmissao &r, int NumNFe, bool contigencia, std::optional<TDateTime> emissao)
{
    r.causaMontagem.clear();
    pMensagemLog(QStringLiteral("GERAÇÃO NFE - INICIO"));
    try {
        // What the registers lack is told before the sale takes a number.
        const TVendaNFCe venda = LerVendaNFCe(r.dm.conexFDB, NumNFe);
        const QStringList falhas = FalhasCadastroNFCe(venda, fContextoNFCe(r, TNumeroNFCe{}, contigencia));
        if (!falhas.isEmpty()) {
            r.causaMontagem = falhas.join(u'\r');
            return false;
        }
        // The number in a transaction of its own, so that another counter
        // waits only for that; then the whole build as one unit of work,
        // whose figures written back are kept whatever the outcome.
        const TNumeroNFCe num = ReservaNumeroNFCe(r.dm.conexFDB, NumNFe);
        TZTransaction escrita(r.dm.conexFDB);
        const bool resultado = fMontaNFCe(r, venda, NumNFe, contigencia, num, emissao);
        escrita.Commit();
        return resultado;
    } catch (const std::exception &e) {
        r.causaMontagem = TextoDe(e);
        return false;
    }
}

TContextoNFCe fContextoNFCe(const TContextoEmissao &r, const TNumeroNFCe &num, bool contigencia)
{
    TContextoNFCe ctx;
    const TDadosServico &d = r.dados;
    ctx.emitente = {d.emitUF,         d.emitCNPJ,   d.emitIE,   d.emitRazao,  d.emitFantasia, d.emitFone, d.emitCEP,
                    d.emitLogradouro, d.emitNumero, d.emitComp, d.emitBairro, d.emitCidade,   d.emitCRT};
    ctx.cMun = SharedRoutines::fLocCodCidade(r.dm.conexFDB, d.emitUF.toUpper(), d.emitCidade.toUpper());
    ctx.principal = d.Principal;
    ctx.numero = num;
    ctx.agora = Now();
    ctx.homologacao = r.conf.rgTipoAmb.ItemIndex == 1;
    ctx.contingencia = contigencia;
    const TMemIniFile ini(r.arquivoIni);
    ctx.aliquotasIbsCbs = AliquotasIbsCbsDasConfiguracoes(ini);
    ctx.classeIbsCbsPadrao = ClassificacaoPadraoIbsCbsDasConfiguracoes(ini);
    return ctx;
}

bool fMontaNFCe(TContextoEmissao &r, const TVendaNFCe &venda, int NumNFe, bool contigencia, const TNumeroNFCe &num,
                std::optional<TDateTime> emissao)
{
    TZConnection &con = r.dm.conexFDB;
    QStringList causas;
    try {
        TNFe &nfe = r.dm.FisNFCE.NotasFiscais()->Add().NFe();
        TFigurasDocumento &f = r.figuras;
        f.tpPgto = TipoPagamentoNFCe(venda.pagamentos);
        f.modelo = QString::number(num.modelo);
        f.serie = QString::number(num.serie);
        f.numero = uint32_t(num.numero);
        TContextoNFCe ctx = fContextoNFCe(r, num, contigencia);
        if (emissao)
            ctx.agora = *emissao;   // the emission time printed, and with it the key
        if (const QString aviso = AvisoIbsCbsAntesDoEnvio(ctx.emitente.CRT.trimmed().left(1).toInt(),
                                                           ToQDateTime(ctx.agora).date());
            !aviso.isEmpty())
            ShowMessage(aviso);
        MontaCabecalhoNFCe(venda, ctx, nfe);

        pMensagemLog(QStringLiteral("GERAÇÃO NFE - PASSO_B"));
        // The legacy folder opened again once for the build; when it does
        // not open, every item fails.
        if (!venda.itens.empty()) {
            try {
                r.dm.adConexao.Close();
                r.dm.adConexao.Open();
            } catch (const std::exception &e) {
                ctx.falhaItens = TextoDe(e);
            }
        }
        const TMontagemNFCe m = MontaItensNFCe(venda, ctx, nfe);
        TGravacaoFiguras gravacao(con, NumNFe);
        for (const TItemMontado &item : m.itens) {
            if (item.cadastrado) {  // before and after it is copied into the item
                pMensagemLogCest(QStringLiteral("CEST1:") + item.CEST);
                pMensagemLogCest(QStringLiteral("CEST1:") + item.CEST);
            }
            QString falha = item.falha;
            if (item.figuras) {
                try {
                    gravacao.Grava(*item.figuras);
                } catch (const std::exception &e) {
                    falha = TextoDe(e);
                }
            }
            if (!falha.isEmpty()) {
                ShowMessage(QStringLiteral("VERIFIQUE O PRODUTO COD.: ") + item.COD_PROD);
                causas << QStringLiteral("PRODUTO COD.: %1: %2").arg(item.COD_PROD, falha);
            }
        }
        if (!m.produtoAusente.isEmpty()) {
            ShowMessage(QStringLiteral("CADASTRO DO PRODUTO NÃO ENCONTRADO!"));
            causas << QStringLiteral("CADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: ") + m.produtoAusente;
            r.causaMontagem = causas.join(u'\r');
            return false;
        }
        GravaIbsCbsNFCe(con, NumNFe, venda, m.ibscbs);

        const TICMSTot &tot = nfe.Total.ICMSTot;
        f.vBaseICMS = tot.vBC.ToDouble();
        f.vlrICMS = tot.vICMS.ToDouble();
        f.vlrPIS = tot.vPIS.ToDouble();
        f.vlrCPFINS = tot.vCOFINS.ToDouble();

        r.dm.FisNFCE.NotasFiscais()->GerarNFe();
        pMensagemLog(QStringLiteral("GERAÇÃO NFE - FINAL"));
        r.causaMontagem = causas.join(u'\r');
        return causas.isEmpty();
    } catch (const std::exception &e) {
        causas << TextoDe(e);
        r.causaMontagem = causas.join(u'\r');
        return false;
    }
}

} // namespace Emissao
