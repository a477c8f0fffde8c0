#include "app/sync/sincronizacao.h"

#include "data/dm_conexao.h"
#include "app/parameters/nfce_param.h"
#include "platform/db/z_query.h"
#include "app/sync/master_import.h"
#include "app/sync/stock_export.h"
#include "app/sync/stock_recompute.h"
#include "app/sync/sync_progress.h"
#include "app/sync/table_imports.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"

#include <QCoreApplication>

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The common frame: input blocked, the progress window shown and moved on
// with the rows, pending messages let through, and the legacy connection
// closed and opened again (closed at the end, the window freed, the input
// given back).
class TQuadroSincronizacao : public TProgressoSync {
public:
    TQuadroSincronizacao(const TSincronizacao &sinc, bool legado)
        : janela_(sinc.janelaProgresso ? sinc.janelaProgresso() : nullptr), legado_(legado)
    {
        if (legado_) {
            dmConexao->adConexao.Close();
            dmConexao->adConexao.Open();
        }
    }
    ~TQuadroSincronizacao() override
    {
        if (legado_)
            dmConexao->adConexao.Close();
    }
    TQuadroSincronizacao(const TQuadroSincronizacao &) = delete;
    TQuadroSincronizacao &operator=(const TQuadroSincronizacao &) = delete;

    void Inicia(int maximo) override
    {
        if (janela_)
            janela_->Inicia(maximo);
        QCoreApplication::processEvents();
    }
    void Avanca(const QString &aviso) override
    {
        if (janela_)
            janela_->Avanca(aviso);
        QCoreApplication::processEvents();
    }

private:
    TInputBlock bloqueio_;
    std::unique_ptr<TProgressoSync> janela_;
    bool legado_;
};

bool Pergunta(const QString &texto)
{
    return MessageBox(texto, kAtencao, mtWarning, {mbYes, mbNo}) == mrYes;
}

// The customer or product import: the mode asked, the stored stamp read
// from the parameter row (empty while there is none), then the rows.
void ImportaCadastro(const TSincronizacao &sinc, const TCadastroLegado &cadastro)
{
    const TModoImportacao modo = Pergunta(cadastro.pergunta) ? TModoImportacao::Todos : TModoImportacao::Alterados;
    TZQuery qry(&dmConexao->conexFDB);
    const std::optional<TNfceParam> param = LerNfceParam(qry);
    const QString carimbo =
        !param ? QString() : &cadastro == &kCadastroClientes ? param->DATA_HORA_CLI : param->DATA_HORA_PROD;
    TQuadroSincronizacao quadro(sinc, true);
    TImportacaoCadastro{cadastro, modo, carimbo, cadastro.filtraGrupo ? sinc.grupoProd : QString(), Now()}.Executa(
        dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

} // namespace

void TSincronizacao::REPROCESSAMENTO1Click()
{
    QString mudou;
    {
        TQuadroSincronizacao quadro(*this, false);
        mudou = TextoReprocessamento(pReprocessaEstoque(dmConexao->conexFDB, quadro));
    }
    // Nothing to say on a consistent database; what was mended, once the progress is gone.
    if (!mudou.isEmpty())
        ShowMessage(mudou);
}

void TSincronizacao::pacCestClick()
{
    TQuadroSincronizacao quadro(*this, true);
    pImportaCest(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void TSincronizacao::ATUALIZAR_TODOSClick()
{
    ATUALIZAR_CIDADEClick();
    ATUALIZAR_CLIClick();
    ATUALIZAR_PRODClick();
    pacCestClick();
}

void TSincronizacao::ATUALIZAR_CLIClick() { ImportaCadastro(*this, kCadastroClientes); }

void TSincronizacao::ATUALIZAR_PRODClick() { ImportaCadastro(*this, kCadastroProdutos); }

void TSincronizacao::ATUALIZAR_CIDADEClick()
{
    TQuadroSincronizacao quadro(*this, true);
    pImportaCidades(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void TSincronizacao::ATUALIZAR_ESTOQUEClick()
{
    if (!Pergunta(QStringLiteral("Deseja Exportar Dados Produto?")))
        return;
    TQuadroSincronizacao quadro(*this, true);
    TExportacaoEstoque{}.Executa(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}
