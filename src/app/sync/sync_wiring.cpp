// The synchronisations on the main window: the menu items connected to
// their handlers, and the handlers as thin wrappers around the work of this
// folder inside the common frame (progress shown, the legacy connection
// reopened, everything undone at the end, also by an error). An error goes
// on to the caller: the menu's connection reports it, and in "TODOS" it
// ends the chain.
#include "data/dm_conexao.h"
#include "app/parameters/nfce_param.h"
#include "platform/db/z_query.h"
#include "app/shell/frm_principal.h"
#include "app/sync/master_import.h"
#include "app/sync/stock_export.h"
#include "app/sync/stock_recompute.h"
#include "app/sync/sync_progress.h"
#include "app/sync/table_imports.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"

#include <QAction>
#include <QCoreApplication>

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The common frame: progress for the rows, pending messages let through,
// and the legacy connection closed and opened again (closed at the end).
class TQuadroSincronizacao : public TProgressoSync {
public:
    explicit TQuadroSincronizacao(bool legado) : legado_(legado)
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
        maximo_ = maximo;
        posicao_ = 0;
        QCoreApplication::processEvents();
    }
    void Avanca(const QString &aviso) override
    {
        ++posicao_;
        aviso_ = aviso;
        QCoreApplication::processEvents();
    }

private:
    bool legado_;
    int maximo_ = 0;
    int posicao_ = 0;
    QString aviso_;
};

bool Pergunta(const QString &texto)
{
    return MessageBox(texto, kAtencao, mtWarning, {mbYes, mbNo}) == mrYes;
}

// The customer or product import: the mode asked, the stored stamp read
// from the parameter row (empty while there is none), then the rows.
void ImportaCadastro(Tfrm_Principal &janela, const TCadastroLegado &cadastro)
{
    const TModoImportacao modo = Pergunta(cadastro.pergunta) ? TModoImportacao::Todos : TModoImportacao::Alterados;
    TZQuery qry(&dmConexao->conexFDB);
    const std::optional<TNfceParam> param = LerNfceParam(qry);
    const QString carimbo =
        !param ? QString() : &cadastro == &kCadastroClientes ? param->DATA_HORA_CLI : param->DATA_HORA_PROD;
    TQuadroSincronizacao quadro(true);
    TImportacaoCadastro{cadastro, modo, carimbo, cadastro.filtraGrupo ? janela.grupoProd : QString(), Now()}.Executa(
        dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

} // namespace

void Tfrm_Principal::pLigaSincronizacao()
{
    const std::pair<QAction *, void (Tfrm_Principal::*)()> itens[] = {
        {REPROCESSAMENTO1, &Tfrm_Principal::REPROCESSAMENTO1Click},
        {pacCest, &Tfrm_Principal::pacCestClick},
        {ATUALIZAR_TODOS, &Tfrm_Principal::ATUALIZAR_TODOSClick},
        {ATUALIZAR_CLI, &Tfrm_Principal::ATUALIZAR_CLIClick},
        {ATUALIZAR_PROD, &Tfrm_Principal::ATUALIZAR_PRODClick},
        {ATUALIZAR_CIDADE, &Tfrm_Principal::ATUALIZAR_CIDADEClick},
        {ATUALIZAR_ESTOQUE, &Tfrm_Principal::ATUALIZAR_ESTOQUEClick},
    };
    for (const auto &[item, handler] : itens)
        connect(item, &QAction::triggered, this, Guarded([this, handler = handler] { (this->*handler)(); }));
}

void Tfrm_Principal::REPROCESSAMENTO1Click()
{
    TQuadroSincronizacao quadro(false);
    pReprocessaEstoque(dmConexao->conexFDB, quadro);
}

void Tfrm_Principal::pacCestClick()
{
    TQuadroSincronizacao quadro(true);
    pImportaCest(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void Tfrm_Principal::ATUALIZAR_TODOSClick()
{
    ATUALIZAR_CIDADEClick();
    ATUALIZAR_CLIClick();
    ATUALIZAR_PRODClick();
    pacCestClick();
}

void Tfrm_Principal::ATUALIZAR_CLIClick() { ImportaCadastro(*this, kCadastroClientes); }

void Tfrm_Principal::ATUALIZAR_PRODClick() { ImportaCadastro(*this, kCadastroProdutos); }

void Tfrm_Principal::ATUALIZAR_CIDADEClick()
{
    TQuadroSincronizacao quadro(true);
    pImportaCidades(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void Tfrm_Principal::ATUALIZAR_ESTOQUEClick()
{
    if (!Pergunta(QStringLiteral("Deseja Exportar Dados Produto?")))
        return;
    TQuadroSincronizacao quadro(true);
    TExportacaoEstoque{}.Executa(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}
