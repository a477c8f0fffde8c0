#include "issuing/nfe_entry/nfe_windows.h"

#include "data/dm_conexao.h"
#include "issuing/frm_conf_fis.h"
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/nfe_service.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "platform/ui/window_registry.h"

#include <memory>
#include <stdexcept>

namespace {

// The issuing service of the program and the data module's NF-e component.
class TServicoNFePrograma : public TServicoNFe {
public:
    explicit TServicoNFePrograma(TdmConexao &dm) : fDm(dm) {}

    std::optional<QString> MotivoStatusServico() override
    {
        TNFeStatusServico &status = fDm.FisNFCE.WebServices()->StatusServico();
        try {
            status.Executar();
        } catch (const std::exception &) {
            if (!fDm.FisNFCE.SSL().SemConexao())
                throw;
            return std::nullopt;
        }
        return status.xMotivo();
    }
    void FormaEmissao(pcnConversao::TpcnTipoEmissao forma) override
    {
        fDm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(forma);
    }
    bool fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) override
    {
        return Conf().fEnviaNFe(nNota, contigencia, xml, nrNota, chaveNFe);
    }
    bool fConsultaNFe(int nNota) override { return Conf().fConsultaNFe(nNota); }
    bool fImprimeDandeNFe(int nNota) override { return Conf().fImprimeDandeNFe(nNota); }
    bool fCancelaNFe(int nNota) override { return Conf().fCancelaNFe(nNota); }

private:
    // The service the main window created after the login.
    static TfrmConfFIS &Conf()
    {
        auto *conf = dynamic_cast<TfrmConfFIS *>(frmConfFIS);
        if (!conf)
            throw std::runtime_error("O serviço de emissão não foi iniciado");
        return *conf;
    }

    TdmConexao &fDm;
};

}  // namespace

void RegistrarJanelasNFe(TdmConexao &dm)
{
    auto servico = std::make_shared<TServicoNFePrograma>(dm);
    RegisterWindow(QStringLiteral("TfrmVenda"), [&dm, servico](QWidget *owner) {
        auto *frm = new TfrmVenda(dm.conexFDB, frmConfFIS ? frmConfFIS->emitUF : QString(), owner);
        frm->servicoNFe = servico.get();
        return frm;
    });
    RegisterWindow(QStringLiteral("TfrmConsultaNFe"), [&dm, servico](QWidget *owner) {
        return new TfrmConsultaNFe(dm.conexFDB, *servico, owner);
    });
}
