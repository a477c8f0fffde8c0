/*
 * Bridges the NF-e windows to the issuing service through one adapter that implements TServicoNFe.
 * The adapter holds a function instead of a service and calls it on each operation, so it can be
 * built before the service exists and follows a later replacement. Registration creates one
 * adapter, which both window factories share. When a window is opened, its factory connects it to
 * the data module's connection and to that adapter.
 */
#include "issuing/nfe_entry/nfe_windows.h"

#include "data/dm_conexao.h"
#include "issuing/service/frm_conf_fis.h"
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/nfe_service.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "platform/ui/window_registry.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace {

class TServicoNFeDoEmissor : public TServicoNFe {
public:
    explicit TServicoNFeDoEmissor(std::function<TfrmConfFIS &()> conf) : fConf(std::move(conf)) {}

    std::optional<QString> MotivoStatusServico() override
    {
        TFisNFe &fis = fConf().FisNFe();
        TNFeStatusServico &status = fis.WebServices()->StatusServico();
        // A failed query becomes an empty answer when the component reports that there is no
        // connection; another failure goes on to the caller. Callers can thus tell "offline" from
        // a real error.
        try {
            status.Executar();
        } catch (const std::exception &) {
            if (!fis.SSL().SemConexao())
                throw;
            return std::nullopt;
        }
        return status.xMotivo();
    }
    void FormaEmissao(pcnConversao::TpcnTipoEmissao forma) override
    {
        fConf().FisNFe().Configuracoes().Geral().SetFormaEmissao(forma);
    }
    bool fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) override
    {
        return fConf().fEnviaNFe(nNota, contigencia, xml, nrNota, chaveNFe);
    }
    int NumeroEnviado() const override { return int(fConf().numero); }
    QString ProtocoloEnviado() const override { return fConf().ProtocoloNFe(); }
    bool fConsultaNFe(int nNota) override { return fConf().fConsultaNFe(nNota); }
    bool fImprimeDandeNFe(int nNota) override { return fConf().fImprimeDandeNFe(nNota); }
    bool fCancelaNFe(int nNota) override { return fConf().fCancelaNFe(nNota); }
    bool fEnviaEmailNFe(int nNota) override { return fConf().fEnviaEmailNFe(nNota); }

private:
    std::function<TfrmConfFIS &()> fConf;
};

// The service the main window created after the login.
TfrmConfFIS &ServicoDoPrograma()
{
    auto *conf = dynamic_cast<TfrmConfFIS *>(frmConfFIS);
    // The cast gives null both when no service exists yet and when frmConfFIS points to an object
    // of another type, so both cases end in this exception instead of a null reference.
    if (!conf)
        throw std::runtime_error("O serviço de emissão não foi iniciado");
    return *conf;
}

}  // namespace

std::unique_ptr<TServicoNFe> ServicoNFeDoEmissor(std::function<TfrmConfFIS &()> conf)
{
    return std::make_unique<TServicoNFeDoEmissor>(std::move(conf));
}

void RegistrarJanelasNFe(TdmConexao &dm, const QString &arquivoIni)
{
    std::shared_ptr<TServicoNFe> servico = ServicoNFeDoEmissor(ServicoDoPrograma);
    // The lambda's copy of the shared pointer keeps the adapter alive for as long as the
    // registration. The data module is held by reference only.
    RegisterWindow(QStringLiteral("TfrmVenda"), [&dm, servico, arquivoIni](QWidget *owner) {
        // Before the service exists the issuer's fields read as empty text, so the entry window
        // can still be opened.
        const auto emitente = [](QString TIssuingService::*campo) { return frmConfFIS ? frmConfFIS->*campo : QString(); };
        auto *frm = new TfrmVenda(dm.conexFDB, emitente(&TIssuingService::emitUF), owner);
        // The window gets a plain pointer and does not own the adapter.
        frm->servicoNFe = servico.get();
        frm->ConfiguraEmissao(arquivoIni, emitente(&TIssuingService::emitCRT),
                              emitente(&TIssuingService::emitProdOrigem),
                              frmConfFIS ? frmConfFIS->Principal : TDadosServico::TParametrosPrincipal{});
        return frm;
    });
    RegisterWindow(QStringLiteral("TfrmConsultaNFe"), [&dm, servico](QWidget *owner) {
        return new TfrmConsultaNFe(dm.conexFDB, *servico, owner);
    });
}
