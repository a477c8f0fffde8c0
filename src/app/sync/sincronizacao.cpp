#include "app/sync/sincronizacao.h"

#include "data/dm_conexao.h"
#include "app/parameters/nfce_param.h"
#include "platform/db/z_query.h"
#include "app/sync/master_import.h"
#include "app/sync/stock_export.h"
#include "app/sync/stock_recompute.h"
#include "app/sync/sync_progress.h"
#include "app/sync/table_imports.h"
#include "platform/ui/message_boxes.h"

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
void ImportaCadastro(const TCadastroLegado &cadastro, const QString &grupoProd)
{
    const TModoImportacao modo = Pergunta(cadastro.pergunta) ? TModoImportacao::Todos : TModoImportacao::Alterados;
    TZQuery qry(&dmConexao->conexFDB);
    const std::optional<TNfceParam> param = LerNfceParam(qry);
    const QString carimbo =
        !param ? QString() : &cadastro == &kCadastroClientes ? param->DATA_HORA_CLI : param->DATA_HORA_PROD;
    TQuadroSincronizacao quadro(true);
    TImportacaoCadastro{cadastro, modo, carimbo, cadastro.filtraGrupo ? grupoProd : QString(), Now()}.Executa(
        dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

} // namespace

void TSincronizacao::REPROCESSAMENTO1Click()
{
    TQuadroSincronizacao quadro(false);
    pReprocessaEstoque(dmConexao->conexFDB, quadro);
}

void TSincronizacao::pacCestClick()
{
    TQuadroSincronizacao quadro(true);
    pImportaCest(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void TSincronizacao::ATUALIZAR_TODOSClick()
{
    ATUALIZAR_CIDADEClick();
    ATUALIZAR_CLIClick();
    ATUALIZAR_PRODClick();
    pacCestClick();
}

void TSincronizacao::ATUALIZAR_CLIClick() { ImportaCadastro(kCadastroClientes, grupoProd); }

void TSincronizacao::ATUALIZAR_PRODClick() { ImportaCadastro(kCadastroProdutos, grupoProd); }

void TSincronizacao::ATUALIZAR_CIDADEClick()
{
    TQuadroSincronizacao quadro(true);
    pImportaCidades(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}

void TSincronizacao::ATUALIZAR_ESTOQUEClick()
{
    if (!Pergunta(QStringLiteral("Deseja Exportar Dados Produto?")))
        return;
    TQuadroSincronizacao quadro(true);
    TExportacaoEstoque{}.Executa(dmConexao->conexFDB, dmConexao->adConexao, quadro);
}
